/*
 * Checks column definitions and the line that holds them: horizontal totals after a column is
 * deleted, headings, option texts, fonts, and the late conversion of expressions from old stored
 * records. For the conversion, a fake service is installed for a scope and a record is written
 * byte by byte in the old layout and read back. The expression is converted when it is first asked
 * for and not on reading, so the service has to be in place at that moment.
 */
#include "model/io_column_instr_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/expression_service.h"

namespace {

struct Term {
    short column;
    bool add;
    bool operator==(const Term&) const = default;
};

std::unique_ptr<IOColumnDefClass> column(short type, const std::vector<Term>& terms = {}) {
    auto def = std::make_unique<IOColumnDefClass>();
    def->SetColumnDefType(type);
    for (const Term& t : terms) {
        IOHorzTotalInfo info;
        info.SetColumn(t.column);
        info.SetAdd(t.add);
        def->m_horzTotals.push_back(info);
    }
    return def;
}

std::vector<Term> terms_of(const IOColumnDefClass& def) {
    std::vector<Term> terms;
    for (const IOHorzTotalInfo& info : def.m_horzTotals) {
        terms.push_back({info.GetColumn(), info.GetAdd()});
    }
    return terms;
}

constexpr short kField = IOColumnDefClass::GLFieldColumn;
constexpr short kTotal = IOColumnDefClass::HorzTotalColumn;

TEST(FixHorizontalTotalsAfterDelete, RenumbersAndDropsTermsFromTheDeletedPositionOn) {
    struct Case {
        const char* name;
        // The columns left after the delete: their types and terms.
        std::vector<std::pair<short, std::vector<Term>>> columns;
        // Index of the column that was removed. The list above no longer holds it, but the terms
        // still use the numbering from before.
        int deleted;
        std::vector<std::vector<Term>> expected;
    };
    // In the first case column 2 of five is gone. The total over 1, 2 and 3 keeps 1, loses 2 and
    // has 3 turned into 2, with the add or subtract sign kept. The total over 0 stands before the
    // position and stays as it is.
    const std::vector<Case> cases = {
        {"column 2 of five, total over 1, 2 and 3 now at 3, total over 0 at 1",
         {{kField, {}}, {kTotal, {{0, true}}}, {kField, {}}, {kTotal, {{1, true}, {2, false}, {3, true}}}},
         2,
         {{}, {{0, true}}, {}, {{1, true}, {2, true}}}},
        {"terms for the deleted column go wherever they stand",
         {{kTotal, {{0, true}, {0, false}, {1, true}}}},
         0,
         {{{0, true}}}},
        {"a column before the position is not looked at, even a total",
         {{kTotal, {{3, true}, {5, true}}}, {kField, {}}},
         1,
         {{{3, true}, {5, true}}, {}}},
        {"columns that are no horizontal totals keep their terms",
         {{kField, {{4, true}}}, {IOColumnDefClass::ExpressionColumn, {{4, true}}}},
         0,
         {{{4, true}}, {{4, true}}}},
        {"a position past the end changes nothing", {{kTotal, {{2, true}}}}, 5, {{{2, true}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IOColumnInstrClass instr;
        for (const auto& [type, terms] : c.columns) {
            instr.m_columnDefs.push_back(column(type, terms));
        }
        instr.FixHorizontalTotalsAfterDelete(c.deleted);
        // Asserted, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(instr.m_columnDefs.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(terms_of(*instr.m_columnDefs[i]), c.expected[i]) << "column " << i;
        }
    }
}

TEST(ColumnDefinition, HeadingLinesCountFromOne) {
    IOColumnDefClass def;
    def.InsertTextLine("Current");
    def.InsertTextLine("Month");
    EXPECT_EQ(def.GetTextLine(1), "Current");
    EXPECT_EQ(def.GetTextLine(2), "Month");
    // Line numbers below 1 or past the last line give an empty text and must not index the list.
    for (short n : {short{0}, short{-1}, short{3}}) {
        EXPECT_EQ(def.GetTextLine(n), "") << n;
    }
}

// A field column is numeric or not by its field name. Expressions and horizontal totals are
// numeric whatever the field says, which is why ATITLE is set again before asking.
TEST(ColumnDefinition, NumericColumnsAndShortNames) {
    IOColumnDefClass def;
    def.SetGLField("ATITLE");
    EXPECT_FALSE(def.IsNumericColumn());
    def.SetGLField("AHYP4#3");
    EXPECT_TRUE(def.IsNumericColumn());
    def.SetColumnDefType(IOColumnDefClass::ExpressionColumn);
    def.SetGLField("ATITLE");
    def.SetExpressionName("Margin");
    EXPECT_TRUE(def.IsNumericColumn());
    EXPECT_EQ(def.GetPrettyName(nullptr), "(Expr) Margin");
    def.SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
    EXPECT_TRUE(def.IsNumericColumn());
    EXPECT_EQ(def.GetPrettyName(nullptr), "Horizontal Total");
}

TEST(ColumnDefinition, OptionTexts) {
    IOColumnDefClass def;
    std::string text;
    const char* const symbols[] = {"Do not print symbols",
                                   "First line only",
                                   "Every line",
                                   "First line and all totals",
                                   "1st line, totals, 1st after total",
                                   "Totals only",
                                   "Error - Invalid Value"};
    // Options 0 to 5 are valid and 6 is the first that is not. Only 1, 3 and 4 count as first line
    // options; 2 prints on every line and is not among them.
    for (short option = 0; option <= 6; ++option) {
        def.SetPrintSymbolOpt(option);
        def.TranslatePrintSymbolOpt(text);
        EXPECT_EQ(text, symbols[option]);
        EXPECT_EQ(def.IsFirstLineSymbolOpt(), option == 1 || option == 3 || option == 4) << option;
    }
    def.SetColumnHeadingJustification(JustifyRight);
    def.TranslateColHeadingJust(text);
    EXPECT_EQ(text, "Right");
    def.SetColumnJustification(3);
    def.TranslateColJust(text);
    EXPECT_EQ(text, "Error - Invalid Value");
}

// Converts by appending a mark, and fails for texts that contain "bad".
class FakeExpressionService : public ExpressionService {
public:
    bool ConvertVersion1Expression(const std::string& text, const GlmDataFile*,
                                   std::string& stored) override {
        ++conversions;
        // Filled in even when the conversion fails, so a caller that used the text without looking
        // at the result would be caught by the "bad text" case.
        stored = text + " (converted)";
        return text.find("bad") == std::string::npos;
    }
    std::vector<std::string> AccumulatorNamesUsed(const std::string&, const GlmDataFile*) override {
        return {};
    }
    // Counts attempts, failed ones included.
    int conversions = 0;
};

// Puts the earlier service back at the end of the scope. Declare it after the service it installs,
// so that the pointer is reset before the service is destroyed.
class ScopedExpressionService {
public:
    explicit ScopedExpressionService(ExpressionService* service)
        : m_previous(set_expression_service(service)) {}
    ~ScopedExpressionService() { set_expression_service(m_previous); }

private:
    ExpressionService* m_previous;
};

// An old-format column definition of `version` holding `expression`.
IOColumnDefClass read_old_column(std::int32_t version, const std::string& expression) {
    // The order and width of these writes have to match what ReadBorland expects, field by field,
    // between the opening and closing brackets.
    MemoryRecordStream stream;
    write_byte(std::uint8_t{'['}, stream, "");
    write_string("IOColumnDefClass", stream, "");
    write_long(version, stream, "");
    write_short(std::int16_t{IOColumnDefClass::ExpressionColumn}, stream, "");
    write_string("", stream, "");
    write_string("Ratio", stream, "");
    write_string(expression, stream, "");
    write_long(std::int32_t{0}, stream, "");
    for (int i = 0; i < 6; ++i) {
        write_short(std::int16_t{0}, stream, "");
    }
    // Two nested records, each with brackets, a class name and a version of its own.
    for (int i = 0; i < 2; ++i) {
        write_byte(std::uint8_t{'['}, stream, "");
        write_string("FontCharacteristicsClass", stream, "");
        write_long(std::int32_t{1}, stream, "");
        write_short(std::int16_t{0}, stream, "");
        write_byte(std::uint8_t{']'}, stream, "");
    }
    write_string("", stream, "");
    write_short(std::int16_t{1}, stream, "");
    write_short(std::int16_t{0}, stream, "");
    write_short(std::int16_t{1}, stream, "");
    // Only versions from 3 on store this extra value; writing it for an older one would shift the
    // closing bracket.
    if (version >= 3) {
        write_long(std::int32_t{0}, stream, "");
    }
    write_byte(std::uint8_t{']'}, stream, "");
    MemoryRecordStream input(stream.Bytes());
    IOColumnDefClass column;
    column.ReadBorland(input);
    // Nothing may be left over, which shows that the reader took the layout of this version to its
    // end.
    EXPECT_EQ(input.Remaining(), 0u);
    return column;
}

// Versions 0 and 1 hold the old syntax and are converted; 2 and 3 are left as they are, and an
// empty text is not sent to the service. The failing text counts one attempt over two calls, so a
// failure is not tried again.
TEST(ColumnDefinition, OldSyntaxExpressionsAreConvertedOnceWhenAsked) {
    struct Case {
        std::int32_t version;
        const char* expression;
        std::string expected;
        int conversions;
    };
    const Case cases[] = {
        {0, "AP1/2", "AP1/2 (converted)", 1},
        {1, "AP1/2", "AP1/2 (converted)", 1},
        {1, "", "", 0},
        {2, "AP1/2", "AP1/2", 0},
        {3, "AP1/2", "AP1/2", 0},
        // A text that does not convert stays as it was written.
        {1, "bad text", "bad text", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + c.expression);
        FakeExpressionService service;
        ScopedExpressionService scoped(&service);
        IOColumnDefClass column = read_old_column(c.version, c.expression);
        // Copied before the first GetExpression, while the conversion is still pending.
        IOColumnDefClass copy(column);
        EXPECT_EQ(column.GetExpression(nullptr), c.expected);
        EXPECT_EQ(column.GetExpression(nullptr), c.expected);
        EXPECT_EQ(service.conversions, c.conversions);
        // A copy carries the mark along and converts on its own.
        EXPECT_EQ(copy.GetExpression(nullptr), c.expected);
        EXPECT_EQ(service.conversions, 2 * c.conversions);
    }
}

// Asking without a service returns the stored text and leaves the conversion pending, so a service
// installed later still gets its turn.
TEST(ColumnDefinition, ExpressionWaitsForConversionWhenNoServiceIsThere) {
    ScopedExpressionService none(nullptr);
    IOColumnDefClass column = read_old_column(1, "AP1/2");
    EXPECT_EQ(column.GetExpression(nullptr), "AP1/2");
    FakeExpressionService service;
    ScopedExpressionService scoped(&service);
    EXPECT_EQ(column.GetExpression(nullptr), "AP1/2 (converted)");
}

// Without a font, SetFontChar marks heading and column together, and IsBold needs both. Taking
// bold off the column alone leaves the heading bold and the whole not bold.
TEST(ColumnDefinition, CharacteristicsGoToTheFontWhenThereIsOne) {
    IOColumnDefClass def;
    def.SetFontChar(ZVFontBold);
    EXPECT_TRUE(def.IsBold());
    def.UnsetColumnFontChar(ZVFontBold);
    EXPECT_TRUE(def.HdgIsBold());
    EXPECT_FALSE(def.ColIsBold());
    EXPECT_FALSE(def.IsBold());

    def.SetColumnFont(IOFontClass().GetFontNum());
    ASSERT_NE(def.GetColumnFont(), nullptr);
    EXPECT_FALSE(def.ColIsItalic());
    def.SetColumnFontChar(ZVFontItalic);
    EXPECT_TRUE(def.GetColumnFont()->IsItalic());
    // The column now has a font, so italic went there and the column's own bits did not change.
    EXPECT_FALSE(def.m_columnCharacteristics.IsItalic());
    def.SetColumnFont(0);
    EXPECT_EQ(def.GetColumnFont(), nullptr);
    EXPECT_EQ(def.GetColumnFontNum(), 0);
}

} // namespace
