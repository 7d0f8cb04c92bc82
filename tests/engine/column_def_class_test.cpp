/*
 * Checks what a report column puts into its print fields: text, place, width, format and font.
 * Printing the column instruction makes the fields, ClearPrintLine sets them to what an unfilled
 * column shows, and SetAmount fills them for one line. An amount is spread over separate fields: a
 * fixed currency symbol, the amount itself, the part of the mask after "#", and a percent or ratio
 * symbol. Line state, total and reverse together decide whether symbols show. GetPrintLine returns
 * a new line, and later amounts go into that one.
 */
#include "engine/column_def_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/column_instr_class.h"
#include "model/font_characteristics_class.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "platform/print/xpf_font.h"
#include "tests/engine/column_fixture.h"

namespace {

using columntest::ColumnRig;
using columntest::ColumnSpec;
using columntest::describe;
using columntest::Options;

// Fields below are described as "text" @position/width fformat.decimals; "none" for a field the
// column does not have. Columns start at 1000 and are 1000 wide; a 10-point character is 100 wide,
// so a Right-justified numeric column under the mask "(#)" has an amount field of 900 that leaves
// room for the ")".
struct AmountCase {
    // The defaults describe an ordinary line that is no total and has no symbols. An empty suffix
    // field waits at the column's end, 2000, because the mask "(#)" has text after its "#". The
    // amount field has no usable default, so each case has to give it.
    const char* what;
    ColumnSpec column = {};
    Options options = {};
    double amount = 0;
    bool valid = true;
    ColumnDefClass::LineState state = ColumnDefClass::kOtherLine;
    bool total = false;
    bool reverse = false;
    short offset = 0;
    std::string amountField = {};
    std::string currencyField = "none";
    std::string abnormalField = "\"\" @2000/1 f16.0";
    std::string symbolField = "none";
};

TEST(ColumnSetAmount, TextFormatSymbolsAndPositions) {
    const short every = IOColumnDefClass::EveryLine;
    // The widths follow from 100 a character. A Right numeric column gives 100 to the suffix and
    // keeps 900, which holds nine asterisks; a Left one keeps 1000, which holds ten. The percent
    // and ratio suffixes have two characters and take another 200, leaving 700. A fixed currency
    // symbol takes one unit, so 1000 becomes 999 and 900 becomes 899.
    const std::vector<AmountCase> cases = {
        {.what = "invalid: a row of asterisks across a 1-inch field",
         .column = {.type = ColumnUnits, .justification = JustifyLeft},
         .valid = false,
         .amountField = "\"**********\" @1000/1000 f2.0"},
        {.what = "invalid in a Right numeric column narrowed for the suffix",
         .valid = false,
         .amountField = "\"*********\" @1000/900 f2.2"},
        {.what = "zero with the zero string \"-\"",
         .options = {.zero = "-"},
         .amountField = "\"-\" @1000/900 f2.2"},
        {.what = "zero string 0.00 in a Units column of 3 decimals",
         .column = {.type = ColumnUnits},
         .options = {.zero = "0.00", .units = 3},
         .amountField = "\"0.000\" @1000/900 f2.3"},
        {.what = "zero string 0 with 2 decimals",
         .column = {.type = ColumnUnits},
         .options = {.zero = "0", .units = 2},
         .amountField = "\"00\" @1000/900 f2.2"},
        {.what = "a numeric zero string with 0 decimals",
         .column = {.type = ColumnUnits},
         .options = {.zero = ".00"},
         .amountField = "\"0\" @1000/900 f2.0"},
        {.what = "a rounded, truncated Currency zero",
         .options = {.zero = "0.00", .round = kRoundToThousand, .truncate = true},
         .amountField = "\"0\" @1000/900 f2.0"},
        {.what = "a Currency zero keeps its zero string",
         .options = {.zero = "0.00"},
         .amountField = "\"0.00\" @1000/900 f2.2"},
        {.what = "-0.004 rounds to zero at 2 decimals: no mask",
         .amount = -0.004,
         .amountField = "\"0.00\" @1000/900 f8.2"},
        {.what = "-0.005 shows the mask",
         .amount = -0.005,
         .amountField = "\"(0.01\" @1000/900 f8.2",
         .abnormalField = "\")\" @2000/1 f16.0"},
        {.what = "floating currency symbol",
         .column = {.symbols = every},
         .amount = 1234,
         .amountField = "\"$ 1,234.00\" @1000/900 f8.2"},
        {.what = "a zero on a symbol line with a numeric zero string",
         .column = {.symbols = every},
         .options = {.zero = "0.00"},
         .amountField = "\"$ 0.00\" @1000/900 f2.2"},
        {.what = "a zero on a symbol line with zero string \"-\"",
         .column = {.symbols = every},
         .options = {.zero = "-"},
         .amountField = "\"-\" @1000/900 f2.2"},
        {.what = "percent symbol after the column, room left for it",
         .column = {.type = ColumnPercent, .symbols = every},
         .amount = 12.5,
         .amountField = "\"12.50\" @1000/700 f8.2",
         .symbolField = "\" %\" @2001/1 f2.0"},
        {.what = "ratio symbol",
         .column = {.type = ColumnRatio, .symbols = every},
         .amount = 1.5,
         .amountField = "\"1.50\" @1000/700 f8.2",
         .symbolField = "\" *\" @2001/1 f2.0"},
        {.what = "a Units column never shows a symbol",
         .column = {.type = ColumnUnits, .symbols = every},
         .amount = 1234,
         .total = true,
         .reverse = true,
         .amountField = "\"1,234\" @1000/900 f8.0"},
        {.what = "fixed symbol, Left column: the amount after the symbol's width",
         .column = {.justification = JustifyLeft, .symbols = every},
         .options = {.currency = kCurrencySymbolFixed},
         .amount = 1234,
         .amountField = "\"1,234.00\" @1100/999 f1.0",
         .currencyField = "\"$\" @1000/1 f1.0"},
        {.what = "fixed symbol, Right column: one unit narrower, back at the start",
         .column = {.symbols = every},
         .options = {.currency = kCurrencySymbolFixed},
         .amount = 1234,
         .amountField = "\"1,234.00\" @1000/899 f8.2",
         .currencyField = "\"$\" @1000/1 f1.0"},
        {.what = "a total offset moves the amount, currency and suffix fields",
         .column = {.symbols = IOColumnDefClass::TotalsOnly},
         .options = {.currency = kCurrencySymbolFixed},
         .amount = -5,
         .total = true,
         .offset = 250,
         .amountField = "\"(5.00\" @1250/899 f8.2",
         .currencyField = "\"$\" @1250/1 f1.0",
         .abnormalField = "\")\" @2250/1 f16.0"},
        {.what = "a total offset moves the symbol suffix",
         .column = {.type = ColumnPercent, .symbols = every},
         .amount = -5,
         .total = true,
         .offset = 100,
         .amountField = "\"(5.00\" @1100/700 f8.2",
         .abnormalField = "\")\" @2100/1 f16.0",
         .symbolField = "\" %\" @2101/1 f2.0"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so no text or position is left over from the one before.
        // Printing has to come first, because SetAmount writes into fields that printing makes,
        // and the line state has to be set before the amount, because the choice of symbols
        // depends on it.
        ColumnRig rig({c.column}, columntest::apply(c.options));
        rig.PrintAndClear();
        ColumnDefClass& column = rig.Column(0);
        column.SetLineState(c.state);
        column.SetAmount(c.amount, c.valid, &rig.Design(), &rig.GetReport(), c.total, c.reverse, c.offset);
        EXPECT_EQ(describe(column.GetPrintField()), c.amountField);
        EXPECT_EQ(describe(column.GetCurrencyField()), c.currencyField);
        EXPECT_EQ(describe(column.GetAbnormalSuffixField()), c.abnormalField);
        EXPECT_EQ(describe(column.GetSymbolSuffixField()), c.symbolField);
    }
}

// Metrics under which every text measures nothing, as a font scaled to nothing would.
class NothingWideMetrics final : public platform::print::FontMetrics {
public:
    int textWidth(short /*font*/, std::string_view /*text*/) override { return 0; }
    int lineHeight(short /*font*/) override { return 160; }
    int ascent(short /*font*/) override { return 120; }
};

// A "*" that measures nothing would divide the field's width by zero: one "*" shows instead, on a
// printer whose metrics give it no width and on a printer that is not open.
TEST(ColumnSetAmount, AnAsteriskThatMeasuresNothingShowsOnce) {
    ColumnRig rig({{.type = ColumnUnits, .justification = JustifyLeft}});
    rig.PrintAndClear();
    const short nothingWide = platform::print::open_printer(
        std::make_unique<platform::print::RecordingBackend>(std::make_unique<NothingWideMetrics>()));
    {
        // The inner block ends the Report before its printer is closed.
        Report zeroWidth(nothingWide);
        // Passing false for valid gives asterisks whatever the amount is; the 1 does not show.
        rig.Column(0).SetAmount(1, false, &rig.Design(), &zeroWidth, false, false, 0);
        EXPECT_EQ(rig.Column(0).GetPrintField()->text, "*");
    }
    platform::print::close_printer(nothingWide);

    // Clears the "*" left by the first printer, so the next check cannot pass on old text.
    rig.Instruction().ClearPrintLine("", &rig.Design());
    Report unknownPrinter(999);
    rig.Column(0).SetAmount(1, false, &rig.Design(), &unknownPrinter, false, false, 0);
    EXPECT_EQ(rig.Column(0).GetPrintField()->text, "*");
    // The field itself is 1000 wide: the rig's own printer shows ten.
    rig.Column(0).SetAmount(1, false, &rig.Design(), &rig.GetReport(), false, false, 0);
    EXPECT_EQ(rig.Column(0).GetPrintField()->text, "**********");
}

TEST(ColumnSetAmount, WhenSymbolsPrint) {
    using Col = IOColumnDefClass;
    // A total line counts only as a total, even in the first-line state, so FirstLineOnly prints
    // nothing there. Reverse turns the answer around on total lines and does nothing on the
    // others: NoSymbols then prints on a total, and FirstLineTotalsAndAfterTotal does not. The
    // after-total state does not pass for a first line under FirstLineOnly or FirstLineAndTotals.
    // An option outside the known ones, such as 9, prints no symbol.
    const struct {
        short option;
        ColumnDefClass::LineState state;
        bool total;
        bool reverse;
        bool printed;
    } cases[] = {
        {Col::FirstLineTotalsAndAfterTotal, ColumnDefClass::kFirstLine, false, false, true},
        {Col::FirstLineTotalsAndAfterTotal, ColumnDefClass::kFirstLineAfterTotal, false, false, true},
        {Col::FirstLineTotalsAndAfterTotal, ColumnDefClass::kOtherLine, false, false, false},
        {Col::FirstLineTotalsAndAfterTotal, ColumnDefClass::kOtherLine, true, false, true},
        {Col::FirstLineTotalsAndAfterTotal, ColumnDefClass::kOtherLine, true, true, false},
        {Col::FirstLineTotalsAndAfterTotal, ColumnDefClass::kFirstLine, false, true, true},
        {Col::NoSymbols, ColumnDefClass::kFirstLine, true, false, false},
        {Col::NoSymbols, ColumnDefClass::kOtherLine, true, true, true},
        {Col::FirstLineOnly, ColumnDefClass::kFirstLine, false, false, true},
        {Col::FirstLineOnly, ColumnDefClass::kFirstLine, true, false, false},
        {Col::FirstLineOnly, ColumnDefClass::kFirstLineAfterTotal, false, false, false},
        {Col::EveryLine, ColumnDefClass::kOtherLine, false, false, true},
        {Col::FirstLineAndTotals, ColumnDefClass::kFirstLineAfterTotal, false, false, false},
        {Col::FirstLineAndTotals, ColumnDefClass::kOtherLine, true, false, true},
        {Col::TotalsOnly, ColumnDefClass::kFirstLine, false, false, false},
        {Col::TotalsOnly, ColumnDefClass::kOtherLine, true, false, true},
        {9, ColumnDefClass::kFirstLine, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " state " << c.state << " total "
                                        << c.total << " reverse " << c.reverse);
        // The currency symbol is floating here, so it stands in the amount's own text and one
        // string shows whether it printed.
        ColumnRig rig(std::vector<ColumnSpec>{{.symbols = c.option}});
        rig.PrintAndClear();
        rig.Column(0).SetLineState(c.state);
        rig.Column(0).SetAmount(7, true, &rig.Design(), &rig.GetReport(), c.total, c.reverse, 0);
        EXPECT_EQ(rig.Column(0).GetPrintField()->text, c.printed ? "$ 7.00" : "7.00");
    }
}

// What a cleared column shows: a column that gets no amount on a line prints exactly this.
struct ClearCase {
    const char* what;
    ColumnSpec column = {};
    Options options = {};
    // Gives the rig a total that turns symbols around. Such a total can show a symbol even in a
    // column set to none, so the column needs its currency field from the start.
    bool reversingTotal = false;
    std::string amountField = {};
    std::string currencyField = "none";
    std::string abnormalField = "\"\" @2000/1 f16.0";
    std::string symbolField = "none";
};

TEST(ColumnClearPrintField, ZeroStringsPlacesAndBorders) {
    const short firstLine = IOColumnDefClass::FirstLineOnly;
    // The loop narrows each amount field to 400 and clearing leaves that width alone except in the
    // ATITLE column, which goes back to 1000. Amount positions return to the start of the column,
    // or to 1100 behind a fixed symbol in a Left column. Columns that are not numeric keep their
    // suffix field at 5, where the loop put it: the text is emptied, the position is not restored.
    // The mask "-#" has nothing after its "#", so there is no suffix field and the percent symbol
    // moves up to 2000.
    const std::vector<ClearCase> cases = {
        {.what = "a Currency column shows the zero string as it is; 8 turns 2",
         .options = {.zero = "0.00"},
         .amountField = "\"0.00\" @1000/400 f2.2"},
        {.what = "another zero string keeps format 8",
         .options = {.zero = "-"},
         .amountField = "\"-\" @1000/400 f8.2"},
        {.what = "a Units column takes its decimals",
         .column = {.type = ColumnUnits},
         .options = {.zero = "0.00", .units = 3},
         .amountField = "\"0.000\" @1000/400 f2.3"},
        {.what = "a zero string that is no number stays as typed in a Units column",
         .column = {.type = ColumnUnits},
         .options = {.zero = "-", .units = 2},
         .amountField = "\"-\" @1000/400 f8.2"},
        {.what = "the symbol suffix one past the abnormal suffix",
         .column = {.type = ColumnPercent, .symbols = firstLine},
         .amountField = "\"\" @1000/400 f8.2",
         .symbolField = "\"\" @2001/1 f2.0"},
        {.what = "the symbol suffix at the column's end without an abnormal suffix",
         .column = {.type = ColumnPercent, .symbols = firstLine},
         .options = {.mask = "-#"},
         .amountField = "\"\" @1000/400 f8.2",
         .abnormalField = "none",
         .symbolField = "\"\" @2000/1 f2.0"},
        {.what = "Left Currency with a fixed symbol: the amount after the symbol",
         .column = {.justification = JustifyLeft, .symbols = firstLine},
         .options = {.currency = kCurrencySymbolFixed},
         .amountField = "\"\" @1100/400 f1.0",
         .currencyField = "\"\" @1000/1 f1.0"},
        {.what = "the same when only a reversing total below shows symbols",
         .column = {.justification = JustifyLeft},
         .options = {.currency = kCurrencySymbolFixed},
         .reversingTotal = true,
         .amountField = "\"\" @1100/400 f1.0",
         .currencyField = "\"\" @1000/1 f1.0"},
        {.what = "no symbols: no currency field, the amount at the start",
         .column = {.justification = JustifyLeft},
         .options = {.currency = kCurrencySymbolFixed},
         .amountField = "\"\" @1000/400 f1.0"},
        {.what = "the title column gets its full width back and shows no zero",
         .column = {.justification = JustifyLeft, .field = "ATITLE"},
         .options = {.zero = "0.00"},
         .amountField = "\"\" @1000/1000 f1.0",
         .abnormalField = "\"\" @5/1 f16.0"},
        {.what = "a column that is not numeric shows no zero",
         .column = {.justification = JustifyRight, .field = "AACCT"},
         .options = {.zero = "0.00"},
         .amountField = "\"\" @1000/400 f2.0",
         .abnormalField = "\"\" @5/1 f16.0"},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.what);
        ColumnRig rig({c.column}, columntest::apply(c.options), c.reversingTotal);
        // Print and not PrintAndClear: clearing is what this test checks, so it makes that call
        // itself after spoiling the fields.
        rig.Print();
        ColumnDefClass& column = rig.Column(0);
        // A line that a total changed: texts, positions, a narrower amount and its underline.
        for (_field_desc* f : {column.GetPrintField(), column.GetCurrencyField(),
                               column.GetAbnormalSuffixField(), column.GetSymbolSuffixField()}) {
            if (f != nullptr) {
                xpf_fd_set_text(f, "x");
                xpf_fd_set_pos(f, 5);
            }
        }
        xpf_fd_set_width(column.GetPrintField(), 400);
        xpf_fd_set_border(column.GetPrintField(), kBorderBelow);
        rig.Instruction().ClearPrintLine(rig.Design().GetZeroPrintString(), &rig.Design());
        EXPECT_EQ(describe(column.GetPrintField()), c.amountField);
        EXPECT_EQ(describe(column.GetCurrencyField()), c.currencyField);
        EXPECT_EQ(describe(column.GetAbnormalSuffixField()), c.abnormalField);
        EXPECT_EQ(describe(column.GetSymbolSuffixField()), c.symbolField);
    }
}

// Every line field of every column follows the instruction's font calls, and the resets give each
// column back the font its fields were made with.
TEST(ColumnFonts, SetAndResetReachEveryLineField) {
    const short own = columntest::font_of_size(12);
    const short other = columntest::font_of_size(8);
    const FontCharacteristicsClass bold(ZVFontBold);
    ColumnRig rig({{.type = ColumnPercent, .symbols = IOColumnDefClass::EveryLine},
                   {.start = 2500, .symbols = IOColumnDefClass::EveryLine}},
                  columntest::apply({.currency = kCurrencySymbolFixed}));
    // The two columns differ in where their font comes from: the first names one of its own, the
    // second takes the report's font with italics. Both are set before Print, because the fields
    // get their fonts when they are made.
    rig.Record().m_columnDefs[0]->SetColumnFont(own);
    rig.Record().m_columnDefs[1]->m_columnCharacteristics = FontCharacteristicsClass(ZVFontItalic);
    rig.Print();
    ColumnInstrClass& columns = rig.Instruction();
    const short reportFont = rig.GetReport().GetFont();
    const short italic = xpf_font_modify(reportFont, ZVFontItalic, 0);

    auto fonts = [&](std::size_t i) {
        std::vector<short> out;
        ColumnDefClass& c = rig.Column(i);
        for (_field_desc* f : {c.GetCurrencyField(), c.GetPrintField(), c.GetAbnormalSuffixField(),
                               c.GetSymbolSuffixField()}) {
            if (f != nullptr) {
                out.push_back(f->font);
            }
        }
        return out;
    };
    ASSERT_EQ(fonts(0).size(), 3u); // amount, abnormal suffix, percent symbol
    ASSERT_EQ(fonts(1).size(), 3u); // currency, amount, abnormal suffix
    EXPECT_EQ(fonts(0), std::vector<short>(3, own));
    EXPECT_EQ(fonts(1), std::vector<short>(3, italic));

    columns.SetFont(other);
    EXPECT_EQ(fonts(0), std::vector<short>(3, other));
    EXPECT_EQ(fonts(1), std::vector<short>(3, other));
    // ResetFont goes back to the base font without the characteristics: the second column gets the
    // plain report font and not italic.
    columns.ResetFont();
    EXPECT_EQ(fonts(0), std::vector<short>(3, own));
    EXPECT_EQ(fonts(1), std::vector<short>(3, reportFont));

    // Characteristics apply to the base font and replace the column's own, so the second column
    // becomes bold without italics. ResetFontChars afterwards brings the italics back, which
    // ResetFont did not.
    columns.SetFontChars(&bold);
    EXPECT_EQ(fonts(0), std::vector<short>(3, xpf_font_modify(own, ZVFontBold, 0)));
    EXPECT_EQ(fonts(1), std::vector<short>(3, xpf_font_modify(reportFont, ZVFontBold, 0)));
    columns.ResetFontChars();
    EXPECT_EQ(fonts(0), std::vector<short>(3, own));
    EXPECT_EQ(fonts(1), std::vector<short>(3, italic));
}

// Each call gives a new line holding what the previous one held; the columns then fill the new one.
TEST(ColumnPrintLine, EveryCallBuildsAFreshLineTheColumnsFill) {
    // The fixed symbol gives the first column a currency field of its own, so the line has five
    // fields: currency, amount and suffix of the first column, then amount and suffix of the
    // second.
    ColumnRig rig({{.symbols = IOColumnDefClass::EveryLine}, {.type = ColumnUnits, .start = 2500}},
                  columntest::apply({.currency = kCurrencySymbolFixed}));
    rig.PrintAndClear();
    ColumnInstrClass& columns = rig.Instruction();
    rig.Column(0).SetAmount(1, true, &rig.Design(), &rig.GetReport(), false, false, 0);

    auto texts = [](_print_line* line) {
        std::string out;
        // The line keeps its own place in the iteration, so it is reset first; without that, a
        // second call on the same line would not start at its first field.
        xpf_pl_iter_reset(line);
        for (_field_desc* f = xpf_pl_iter_next(line); f != nullptr; f = xpf_pl_iter_next(line)) {
            out += "[" + f->text + "]";
        }
        return out;
    };
    _print_line* first = columns.GetPrintLine();
    EXPECT_EQ(texts(first), "[$][1.00][][][]");
    _print_line* second = columns.GetPrintLine();
    EXPECT_EQ(texts(second), "[$][1.00][][][]");
    // The -2 shows in a line already handed out, because the columns write into the line of the
    // last call. The mask puts "(" before the 2 in the amount field and ")" in the suffix field.
    // Whoever still needs a line as it is has to call GetPrintLine again before setting further
    // amounts.
    rig.Column(1).SetAmount(-2, true, &rig.Design(), &rig.GetReport(), false, false, 0);
    EXPECT_EQ(texts(second), "[$][1.00][][(2][)]");

    // Reset puts the templates back: empty texts, in the same order.
    columns.ResetPrintLine();
    rig.Column(0).SetAmount(3, true, &rig.Design(), &rig.GetReport(), false, false, 0);
    EXPECT_EQ(texts(columns.GetPrintLine()), "[$][3.00][][][]");
}

TEST(ColumnLineStates, FirstLineStatesOfAllColumns) {
    ColumnRig rig({{}, {.start = 2500}});
    rig.Print();
    ColumnInstrClass& columns = rig.Instruction();
    auto states = [&] {
        return std::vector<int>{rig.Column(0).GetLineState(), rig.Column(1).GetLineState()};
    };
    // The values are 0 for the first line, 1 for the first line after a total and 2 for an
    // ordinary line. Columns start at 0 after printing, and the calls on the instruction then move
    // both together.
    EXPECT_EQ(states(), (std::vector<int>{0, 0}));
    columns.ClearFirstLine();
    EXPECT_EQ(states(), (std::vector<int>{2, 2}));
    columns.SetFirstLineAfterTotal();
    EXPECT_EQ(states(), (std::vector<int>{1, 1}));
    columns.SetFirstLine();
    EXPECT_EQ(states(), (std::vector<int>{0, 0}));
    // Only a first column that is not already on an ordinary line clears the others.
    rig.Column(0).SetLineState(ColumnDefClass::kOtherLine);
    columns.ClearFirstLine();
    EXPECT_EQ(states(), (std::vector<int>{2, 0}));
}

} // namespace
