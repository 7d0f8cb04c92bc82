#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QImage>

#include "editor/amount_instr.h"
#include "editor/blank_instr.h"
#include "editor/cell_text.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/page_instr.h"
#include "gl/account_keys.h"
#include "model/column_types.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_font_class.h"
#include "model/io_stmt_des.h"
#include "tests/editor/editor_fixture.h"

namespace {

using testsupport::DesignBuilder;

constexpr COLORREF kGreen = RGB(0, 100, 0);

// The design editor on a company whose account key has a prefix and a suffix ("XX-XXXX-XX"). The
// designs are opened in the application's own view, at 96 pixels an inch.
class AmountLines : public editortest::EditorTest {
protected:
    AmountLines() { testsupport::LedgerBuilder(m_company.folder()).Key({2, 0, 0}, 4, 2).Company(1).Build(); }
    ~AmountLines() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
    }

    DesignWindow* OpenBuilt(DesignBuilder& design, const std::string& name) {
        DesignWindow* window = WriteAndShow(design, name, 1000, 700);
        if (window != nullptr && window->GetView() != nullptr) {
            EXPECT_EQ(window->GetView()->PixelsPerInch(), 96);
        }
        return window;
    }
    static void MakeCurrent(DesignWindow* window, int index, int caret = 0) {
        auto it = window->GetModel()->GetLines().begin();
        std::advance(it, index);
        window->SetCurrentLine(it, it);
        window->SetCaretPosition(caret);
    }
    // The primitives recorded in the band of `line`. Cells print their text one pixel above the
    // line's top, so the band is taken one pixel higher.
    static std::vector<DrawnPrimitive> Drawn(DesignWindow* window, const Instr* line, const char* primitive) {
        std::vector<DrawnPrimitive> found;
        for (const DrawnPrimitive& p : window->GetView()->Recorded()) {
            if (p.primitive == primitive && p.box.top >= line->GetTop() - 1 &&
                p.box.top < line->GetTop() + const_cast<Instr*>(line)->Height(*window) - 1) {
                found.push_back(p);
            }
        }
        return found;
    }
    static void Record(DesignWindow* window) {
        // Whatever is pending is drawn first, so that the record holds one drawing of each line (the
        // view draws into its picture at once).
        DesignView* view = window->GetView();
        view->UpdateWindow();
        view->SetRecording(true);
        view->ClearRecorded();
        window->DrawAll(nullptr);
    }
    static IOColumnInstrClass& LastColumns(DesignBuilder& design) {
        return static_cast<IOColumnInstrClass&>(design.Last());
    }
    static IOAmountInstrClass& LastAmount(DesignBuilder& design) {
        return static_cast<IOAmountInstrClass&>(design.Last());
    }
    static bool all_of_char(const std::string& text, char c) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [c](char t) { return t == c; });
    }
};

// A title column one inch wide (96 pixels), an account column and two currency columns, over amount
// lines of every kind of sample, and a total that two of them feed as whole lines.
TEST_F(AmountLines, CellsShowTheSampleOfTheirColumn) {
    const std::string longTitle = "Total operating expenses for the whole year";
    DesignBuilder design;
    design.Column(
        {{"ATITLE", 0, 1000}, {"AACCT", 1200, 1500}, {"ACRBAL", 3000, 1200}, {"ACRBAL", 4500, 1200}});
    for (int i : {2, 3}) {
        LastColumns(design).m_columnDefs[i]->SetColumnType(ColumnCurrency);
        LastColumns(design).m_columnDefs[i]->SetColumnJustification(JustifyRight);
    }
    design.Amount({}, {{}, {}, {}, {}}, longTitle); // 1: summarized
    LastAmount(design).SetItemizationFlag(IOAmountInstrClass::Summarize);
    design.Amount({}, {{}, {}, {}, {}}); // 2: itemized, title at a quarter inch
    LastAmount(design).SetTitleStartingPos(250);
    design.Amount({}, {{}, {}, {}, {}}); // 3: the title cell overrides its account ranges
    LastAmount(design).m_amountCells[0]->SetOverrideAcctRange(1);
    LastAmount(design).m_amountCells[0]->SetTitle("Own title");
    LastAmount(design).m_amountCells[0]->SetIndent(300);
    design.Amount({{6, 0, 0, 1.0}}, {{}, {}, {}, {}});   // 4: feeds the total
    design.Amount({{6, 0, 0, 0.5}}, {{}, {}, {}, {}});   // 5: feeds half of it
    design.Total({}, {{}, {}, {}, {}}, "Total").Blank(); // 6
    DesignWindow* window = OpenBuilt(design, "AMOUNTS");
    ASSERT_NE(window, nullptr);
    DesignView& view = *window->GetView();

    MakeCurrent(window, 6);
    Record(window);
    struct Case {
        int line;
        int cell;
        std::function<void(const DrawnPrimitive&)> check;
    };
    const int currencyPixels = view.ToPixels(1200);
    const Case cases[] = {
        {1, 0,
         [&](const DrawnPrimitive& p) {
             // Cut from the right until it fits, one character short of not fitting.
             EXPECT_FALSE(p.text.empty());
             EXPECT_LT(p.text.size(), longTitle.size());
             EXPECT_EQ(longTitle.substr(0, p.text.size()), p.text);
             EXPECT_LE(view.TextWidth(p.text), 96);
             EXPECT_GT(view.TextWidth(longTitle.substr(0, p.text.size() + 1)), 96);
             EXPECT_EQ(p.box.left, 0);
         }},
        {2, 0,
         [&](const DrawnPrimitive& p) {
             // "X" over the 72 pixels after the title position, starting there.
             EXPECT_TRUE(all_of_char(p.text, 'X')) << p.text;
             EXPECT_EQ(p.box.left, 24);
             EXPECT_LE(view.TextWidth(p.text), 72);
             EXPECT_GT(view.TextWidth(p.text + "X"), 72);
         }},
        {3, 0,
         [&](const DrawnPrimitive& p) {
             EXPECT_EQ(p.text, "Own title");
             EXPECT_EQ(p.box.left, view.ToPixels(300));
         }},
        {1, 1, [&](const DrawnPrimitive& p) { EXPECT_EQ(p.text, account_mask()); }},
        {1, 2,
         [&](const DrawnPrimitive& p) {
             EXPECT_EQ(p.text, sample_amount_text(1200, ColumnCurrency, *window));
         }},
        {4, 2,
         [&](const DrawnPrimitive& p) {
             EXPECT_TRUE(all_of_char(p.text, '+')) << p.text;
             EXPECT_LE(view.TextWidth(p.text), currencyPixels);
             EXPECT_GT(view.TextWidth(p.text + "+"), currencyPixels);
         }},
        {4, 3, [&](const DrawnPrimitive& p) { EXPECT_TRUE(all_of_char(p.text, '+')) << p.text; }},
        {5, 3,
         [&](const DrawnPrimitive& p) {
             ASSERT_GT(p.text.size(), 8U);
             EXPECT_EQ(p.text.substr(p.text.size() - 8), "+ 50.00%");
             EXPECT_TRUE(all_of_char(p.text.substr(0, p.text.size() - 8), '+')) << p.text;
             EXPECT_LE(view.TextWidth(p.text), currencyPixels);
             EXPECT_EQ(p.box.right, view.ToPixels(4500 + 1200)) << "right-justified";
         }},
        {5, 0,
         [&](const DrawnPrimitive& p) { EXPECT_TRUE(all_of_char(p.text, 'X')) << "titles keep theirs"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " cell " << c.cell);
        const std::vector<DrawnPrimitive> texts = Drawn(window, LineAt(window, c.line), "PutText");
        ASSERT_EQ(texts.size(), 4U);
        for (const DrawnPrimitive& p : texts) {
            EXPECT_EQ(p.colour, kGreen);
        }
        c.check(texts[static_cast<std::size_t>(c.cell)]);
    }

    // The override's frame: dotted, dark green, inside the title column's band.
    const Instr* overridden = LineAt(window, 3);
    const std::vector<DrawnPrimitive> frames = Drawn(window, overridden, "DrawFrame");
    ASSERT_EQ(frames.size(), 1U);
    const int height = LineAt(window, 3)->Height(*window);
    EXPECT_EQ(frames[0].colour, kGreen);
    EXPECT_EQ(frames[0].box, (ViewRect{0, overridden->GetTop() + 1, 96, overridden->GetTop() + height - 1}));
    int green = 0;
    int other = 0;
    for (int y = overridden->GetTop() + 1; y < overridden->GetTop() + height - 2; ++y) {
        const QRgb rgb = view.Image().pixel(0 - view.ScrollX(), y - view.ScrollY()) & 0xFFFFFF;
        (rgb == 0x006400 ? green : other) += 1;
    }
    EXPECT_GT(green, 2);
    EXPECT_GT(other, 2) << "a dotted line";
    EXPECT_TRUE(Drawn(window, LineAt(window, 1), "DrawFrame").empty());

    // With the caret off the total the contributors show sample amounts again.
    MakeCurrent(window, 7);
    Record(window);
    EXPECT_EQ(Drawn(window, LineAt(window, 4), "PutText")[2].text,
              sample_amount_text(1200, ColumnCurrency, *window));

    // A title position past the column leaves one character of the title.
    static_cast<AmountInstr*>(LineAt(window, 1))->Record()->SetTitleStartingPos(1500);
    Record(window);
    EXPECT_EQ(Drawn(window, LineAt(window, 1), "PutText")[0].text, "T");
}

// Without a column line above it an amount line has no cells and shows its placeholder.
TEST_F(AmountLines, WithoutAColumnLineThePlaceholderIsShown) {
    DesignBuilder design;
    design.Amount().Blank();
    DesignWindow* window = OpenBuilt(design, "LONE");
    ASSERT_NE(window, nullptr);
    auto& line = static_cast<AmountInstr&>(*LineAt(window, 0));
    EXPECT_EQ(line.SlotCount(), 0);
    EXPECT_EQ(line.GoverningColumn(), nullptr);
    Record(window);
    const std::vector<DrawnPrimitive> texts = Drawn(window, &line, "PutText");
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, "Amount instruction ????????????????????????????");
    EXPECT_EQ(texts[0].box.left, 1);
    EXPECT_EQ(texts[0].box.top, line.GetTop());
    EXPECT_EQ(texts[0].colour, kGreen);
    EXPECT_EQ(line.RightEdgeX(*window), window->GetView()->TextWidth(AmountInstr::kPlaceholder));
    EXPECT_EQ(line.Height(*window), window->GetLineHeight() + 1);
    // The text really is on the picture in dark green.
    const QImage& image = window->GetView()->Image();
    bool green = false;
    for (int x = 1; x < texts[0].box.right && !green; ++x) {
        for (int y = texts[0].box.top; y < texts[0].box.bottom && !green; ++y) {
            green = (image.pixel(x, y) & 0xFFFFFF) == 0x006400;
        }
    }
    EXPECT_TRUE(green);
}

// The cells of a line share one baseline whatever fonts they are drawn in.
TEST_F(AmountLines, CellsShareOneBaseline) {
    IOFontClass large;
    large.SetPointSize(24);
    const short largeFont = large.GetFontNum();
    ASSERT_NE(largeFont, 0);
    DesignBuilder design;
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1200}});
    LastColumns(design).m_columnDefs[0]->SetColumnFont(largeFont);
    design.Amount({}, {{}, {}}); // 1: in the columns' fonts
    design.Amount({}, {{}, {}}); // 2: in its own font
    LastAmount(design).SetFont(largeFont);
    design.Blank();
    DesignWindow* window = OpenBuilt(design, "FONTS");
    ASSERT_NE(window, nullptr);
    const int plainAscent = window->GetBaselineOffset();
    const int largeAscent = window->FontAscent(&large);
    const int largeHeight = window->FontLineHeight(&large);
    ASSERT_GT(largeAscent, plainAscent + 5);
    Record(window);

    const Instr* mixed = LineAt(window, 1);
    std::vector<DrawnPrimitive> texts = Drawn(window, mixed, "PutText");
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0].box.top + largeAscent, texts[1].box.top + plainAscent);
    EXPECT_EQ(texts[0].box.top, mixed->GetTop() - 1);
    EXPECT_EQ(LineAt(window, 1)->Height(*window), largeHeight + 1);

    const Instr* own = LineAt(window, 2);
    texts = Drawn(window, own, "PutText");
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0].box.top, texts[1].box.top);
    EXPECT_EQ(texts[0].box.bottom - texts[0].box.top, texts[1].box.bottom - texts[1].box.top) << "one font";
    EXPECT_EQ(LineAt(window, 2)->Height(*window), largeHeight + 1);
}

// Contribution texts: a whole share fills the width with its sign; a part is padded on the left
// with the sign while it fits; a text too wide comes back unpadded; a huge share gives a bounded text.
TEST_F(AmountLines, PercentTexts) {
    DesignBuilder design;
    design.Blank();
    DesignWindow* window = OpenBuilt(design, "PERCENT");
    ASSERT_NE(window, nullptr);
    const DesignView& view = *window->GetView();
    const int px = view.ToPixels(2000);

    for (const bool add : {true, false}) {
        const char sign = add ? '+' : '-';
        const std::string whole = format_percent_text(add, 1.0, 2000, *window);
        EXPECT_TRUE(all_of_char(whole, sign)) << whole;
        EXPECT_LE(view.TextWidth(whole), px);
        EXPECT_GT(view.TextWidth(whole + sign), px);

        const std::string half = format_percent_text(add, 0.5, 2000, *window);
        const std::string core = std::string(1, sign) + " 50.00%";
        ASSERT_GT(half.size(), core.size());
        EXPECT_EQ(half.substr(half.size() - core.size()), core);
        EXPECT_TRUE(all_of_char(half.substr(0, half.size() - core.size()), sign));
        EXPECT_LE(view.TextWidth(half), px);
        EXPECT_GT(view.TextWidth(sign + half), px);
    }
    EXPECT_EQ(format_percent_text(true, 0.5, 100, *window), "+ 50.00%");
    EXPECT_EQ(format_percent_text(false, 0.255, 100, *window), "- 25.50%");
    const std::string huge = format_percent_text(true, 1e300, 2000, *window);
    EXPECT_EQ(huge.substr(0, 4), "+ 10");
    EXPECT_LE(huge.size(), 49U);
}

// Sample amounts in the design's formats: each expected text is the widest that fits in a width
// exactly its own; a width too narrow for two digits gives "9".
TEST_F(AmountLines, SampleAmounts) {
    DesignBuilder design;
    design.Blank();
    DesignWindow* window = OpenBuilt(design, "SAMPLES");
    ASSERT_NE(window, nullptr);
    IOStmtDes& des = *window->GetStmtDes();
    des.SetCurrencySymbol("$");
    des.SetDecimalChar('.');
    des.SetThousandsSeparator(',');
    des.SetPercentSymbol("%");
    des.SetRatioSymbol(":1");
    struct Case {
        int kind;
        bool separators;
        bool roundAndTruncate;
        short places; // of the kind's own decimals
        const char* expected;
    };
    const Case cases[] = {
        {ColumnUnits, false, false, 0, "999999"},        {ColumnUnits, true, false, 0, "9,999,999"},
        {ColumnUnits, false, false, 2, "999.99"},        {ColumnCurrency, false, false, 0, "$ 9999.99"},
        {ColumnCurrency, true, false, 0, "$ 99,999.99"}, {ColumnCurrency, true, true, 0, "$ 99,999"},
        {ColumnPercent, false, false, 1, "99.9 %"},      {ColumnRatio, true, false, 2, "9,999.99 :1"},
    };
    const DesignView& view = *window->GetView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        des.SetPrintThousandsSeparator(c.separators ? 1 : 0);
        des.SetRoundToNearestOpt(c.roundAndTruncate ? kRoundToOne : kRoundToNone);
        des.SetTruncZerosAfterRound(1);
        des.SetUnitsDecPlaces(c.kind == ColumnUnits ? c.places : 0);
        des.SetPercentDecPlaces(c.kind == ColumnPercent ? c.places : 0);
        des.SetRatioDecPlaces(c.kind == ColumnRatio ? c.places : 0);
        // The thousandths whose pixels are exactly the expected text's width.
        const int width = (view.TextWidth(c.expected) * 1000 + 95) / 96;
        ASSERT_EQ(view.ToPixels(width), view.TextWidth(c.expected));
        EXPECT_EQ(sample_amount_text(width, c.kind, *window), c.expected);
        EXPECT_EQ(sample_amount_text(10, c.kind, *window), "9");
        EXPECT_EQ(cell_text({false, true, 1.0, width, c.kind}, *window), c.expected);
    }
    EXPECT_EQ(cell_text({true, false, 0.5, 100, ColumnCurrency}, *window), "- 50.00%");
}

// The growing texts share one loop. With a font that could not be made every text measures 0: the
// loop ends at the second candidate, keeping the first; otherwise it keeps the last that fits.
TEST(LongestFitting, EndsAtOnceWhenTextsMeasureNothing) {
    int measured = 0;
    const auto nines = [](int n) { return std::string(static_cast<std::size_t>(n), '9'); };
    const auto nothing = [&measured](std::string_view) {
        ++measured;
        return 0;
    };
    EXPECT_EQ(longest_fitting(nines, 500, nothing, "none"), "9");
    EXPECT_EQ(measured, 2);
    const auto tenEach = [](std::string_view text) { return static_cast<int>(text.size()) * 10; };
    EXPECT_EQ(longest_fitting(nines, 45, tenEach, "none"), "9999");
    EXPECT_EQ(longest_fitting(nines, 40, tenEach, "none"), "9999");
    EXPECT_EQ(longest_fitting(nines, 5, tenEach, "none"), "none");
    // A width that stops growing ends the loop too.
    const auto capped = [](std::string_view text) { return std::min(static_cast<int>(text.size()), 3) * 10; };
    EXPECT_EQ(longest_fitting(nines, 500, capped, "none"), "999");
}

// A blank line is as tall as its point size; a page break is the line height + 2 with its dotted
// line across the page at mid height under the caption.
TEST_F(AmountLines, BlankAndPageBreakLines) {
    DesignBuilder design;
    design.Blank(0).Blank(8).Blank(12).Page(false).Blank();
    DesignWindow* window = OpenBuilt(design, "BREAKS");
    ASSERT_NE(window, nullptr);
    const int lineHeight = window->GetLineHeight();
    const int eight = LineAt(window, 1)->Height(*window);
    const int twelve = LineAt(window, 2)->Height(*window);
    EXPECT_EQ(LineAt(window, 0)->Height(*window), lineHeight);
    EXPECT_GT(eight, 0);
    EXPECT_GT(twelve, eight);
    EXPECT_EQ(static_cast<BlankInstr*>(LineAt(window, 2))->GetCachedHeight(), twelve);
    EXPECT_EQ(LineAt(window, 2)->GetTop(), lineHeight + eight);

    Instr* page = LineAt(window, 3);
    const int height = page->Height(*window);
    EXPECT_EQ(height, lineHeight + 2);
    EXPECT_EQ(page->RightEdgeX(*window), window->GetPageWidth() - 1);
    Record(window);
    const std::vector<DrawnPrimitive> breaks = Drawn(window, page, "DrawPageBreak");
    ASSERT_EQ(breaks.size(), 1U);
    EXPECT_EQ(breaks[0].box, (ViewRect{0, page->GetTop(), window->GetPageWidth(), page->GetTop() + height}));
    EXPECT_EQ(breaks[0].text, "Page Break");
    const DesignView& view = *window->GetView();
    const int middle = page->GetTop() + height / 2 - view.ScrollY();
    int black = 0;
    int white = 0;
    for (int x = 2; x < 100; ++x) {
        ((view.Image().pixel(x, middle) & 0xFFFFFF) == 0 ? black : white) += 1;
    }
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 20) << "a dotted line";
}

} // namespace
