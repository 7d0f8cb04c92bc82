/*
 * Builds small designs in memory, writes and opens them in an editor window, and drives the
 * window's column line directly or through keys and commands, checking the result against
 * hand-worked numbers. Positions and widths are thousandths of an inch in the records and pixels
 * on screen, at 96 pixels per inch. The line takes the column to act on from an argument or from
 * the window's caret, so a test makes the line current before using caret-based calls. Column
 * edits also reach the amount and total lines below, whose cells and links are checked alongside.
 * Answers to message boxes are queued before the edit that asks for them.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>

#include "app/design_operations.h"
#include "editor/amount_instr.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/total_instr.h"
#include "gl/account_keys.h"
#include "gl/gl_field_descriptions.h"
#include "model/io_amount_instr_class.h"
#include "model/io_font_class.h"
#include "model/io_total_instr_class.h"
#include "tests/editor/editor_fixture.h"

namespace {

using testsupport::CellContributions;
using testsupport::ColumnSpec;
using testsupport::DesignBuilder;

// These values have no alpha byte, while a QRgb read from an image has one in its top eight bits.
// Pixels are therefore masked with 0xFFFFFF before they are compared with them.
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kGrey128 = 0x808080;

// The design editor on a company whose account key has a prefix and a suffix, so that the account
// mask ("XX-XXXX-XX") and the base-account mask ("XXXX-XX") differ in width.
class ColumnInstrTest : public editortest::EditorTest {
protected:
    // The ledger has to be in the company folder before a test opens a window, because the masks
    // and field descriptions the tests expect come from it. The lengths 2, 4 and 2 give the mask
    // XX-XXXX-XX.
    ColumnInstrTest() {
        testsupport::LedgerBuilder(m_company.folder()).Key({2, 0, 0}, 4, 2).Company(1).Build();
    }
    // Closes the windows a test leaves open, including those left by an ASSERT that returned
    // early. A derived destructor runs before the base members are destroyed, so m_app can still
    // be used here.
    ~ColumnInstrTest() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
    }

    // Writes the design as `name` and opens it with the column line current, its view drawn.
    DesignWindow* OpenBuilt(DesignBuilder& design, const std::string& name = "COLUMNS") {
        return WriteAndShow(design, name, 1000, 700);
    }
    // Gives null when the line at that index is of another kind. The tests dereference the result
    // without checking, so the index must match the order in which the design was built.
    static ColumnInstr* ColumnLine(DesignWindow* window, int index = 0) {
        return dynamic_cast<ColumnInstr*>(LineAt(window, index));
    }
    // The index must be below the number of lines, since std::advance does not check it. The caret
    // is set after the line, so the given position is the one in force at the end, whatever the
    // change of line does to it.
    static void MakeCurrent(DesignWindow* window, int index, int caret) {
        auto it = window->GetModel()->GetLines().begin();
        std::advance(it, index);
        window->SetCurrentLine(it, it);
        window->SetCaretPosition(caret);
    }
    // The starts are in column order and in record units, not pixels: a column drawn at pixel 96
    // has the start 1000.
    static std::vector<int> Starts(const ColumnInstr& line) {
        std::vector<int> starts(static_cast<std::size_t>(line.ColumnCount()));
        for (std::size_t i = 0; i < starts.size(); ++i) {
            starts[i] = line.ColumnStart(static_cast<int>(i));
        }
        return starts;
    }
    // The horizontal-total terms of a column as "+i" / "-i".
    static std::vector<std::string> Terms(const IOColumnDefClass* column) {
        std::vector<std::string> terms;
        // A null column gives the same empty list as a column without terms. A subtracted column 2
        // gives "-2"; the number is the index of a column in the same line, so it has to follow
        // when columns are inserted or deleted.
        if (column != nullptr) {
            for (const IOHorzTotalInfo& term : column->m_horzTotals) {
                terms.push_back((term.GetAdd() ? "+" : "-") + std::to_string(term.GetColumn()));
            }
        }
        return terms;
    }
    static IOHorzTotalInfo Term(short column, bool add) {
        IOHorzTotalInfo term;
        term.SetColumn(column);
        term.SetAdd(add);
        return term;
    }
    // The column ids of the cells of an amount or total line, which the tests use as marks.
    static std::vector<int> CellMarks(const Instr* line) {
        // A line that is neither an amount nor a total gives an empty list, which fails the
        // comparison with the expected marks instead of crashing.
        std::vector<int> marks;
        if (const auto* amount = dynamic_cast<const AmountInstr*>(line)) {
            for (int i = 0; i < amount->SlotCount(); ++i) {
                marks.push_back(amount->SlotCell(i)->GetColumnID());
            }
        } else if (const auto* total = dynamic_cast<const TotalInstr*>(line)) {
            for (int i = 0; i < total->SlotCount(); ++i) {
                marks.push_back(total->SlotCell(i)->GetColumnID());
            }
        }
        return marks;
    }
    // Gives the cells of the record added last the marks 10, 11, ...
    static void MarkCells(DesignBuilder& design) {
        // Must be called right after the amount or total is added, because it works on the last
        // record alone and does nothing to other kinds. Starting at 10 keeps the marks apart from
        // 0, the id found in a cell that the editor creates for an inserted column.
        IOInstrClass& record = design.Last();
        if (auto* amount = dynamic_cast<IOAmountInstrClass*>(&record)) {
            for (std::size_t i = 0; i < amount->m_amountCells.size(); ++i) {
                amount->m_amountCells[i]->SetColumnID(static_cast<unsigned short>(10 + i));
            }
        } else if (auto* total = dynamic_cast<IOTotalInstrClass*>(&record)) {
            for (std::size_t i = 0; i < total->m_totalCells.size(); ++i) {
                total->m_totalCells[i]->SetColumnID(static_cast<unsigned short>(10 + i));
            }
        }
    }
    // The cast to a reference throws std::bad_cast when the last record is not a column line, and
    // back() needs at least one column. Call it before another record is added to the design.
    static IOColumnDefClass& LastColumn(DesignBuilder& design) {
        return *dynamic_cast<IOColumnInstrClass&>(design.Last()).m_columnDefs.back();
    }
    static IOColumnDefClass& ColumnOfLast(DesignBuilder& design, std::size_t index) {
        return *dynamic_cast<IOColumnInstrClass&>(design.Last()).m_columnDefs[index];
    }
};

// Columns at 96 pixels per inch: [96, 192], [240, 336], [384, 480].
const std::vector<ColumnSpec> kSpacedColumns{
    {"ATITLE", 1000, 1000}, {"ACRBAL", 2500, 1000}, {"ACRBUD", 4000, 1000}};

TEST_F(ColumnInstrTest, HitTestEdgesAndCaretStops) {
    DesignBuilder design;
    design.Column(kSpacedColumns).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    // The pixel numbers below hold at this resolution alone: 2500 units are 2500 * 96 / 1000 = 240
    // pixels.
    ASSERT_EQ(window->GetView()->PixelsPerInch(), 96);
    ColumnInstr& line = *ColumnLine(window);

    struct Hit {
        const char* what;
        int x;
        int column;
    };
    // A point outside the columns goes to the nearest one. In the gap from 192 to 240, x 200 is 8
    // pixels from the left column and 40 from the right one, so it gives 0. At 216 both are 24
    // pixels away and the right column wins.
    const Hit hits[] = {
        {"left of the first column", 10, 0},
        {"inside the first column", 150, 0},
        {"on a right edge", 192, 0},
        {"inside the second column", 280, 1},
        {"in a gap nearer the left column", 200, 0},
        {"in a gap nearer the right column", 230, 1},
        {"exactly in the middle of a gap", 216, 1},
        {"right of the last column", 700, 2},
    };
    for (const Hit& h : hits) {
        EXPECT_EQ(line.HitTest(*window, h.x), h.column) << h.what;
    }

    struct Edge {
        int x;
        int column;
        bool on;
        int edge;
    };
    // An edge is hit up to 3 pixels away on either side and missed at 4. The last two rows use x
    // 240, which is a real edge, to show that a column index out of range is refused whatever the
    // position.
    const Edge edges[] = {
        {96 - 3, 0, true, 0},  {96 + 3, 0, true, 0},  {96 - 4, 0, false, 0},  {96 + 4, 0, false, 0},
        {192 - 3, 0, true, 1}, {192 + 3, 0, true, 1}, {192 - 4, 0, false, 0}, {192 + 4, 0, false, 0},
        {240, 3, false, 0},    {240, -1, false, 0},
    };
    for (const Edge& e : edges) {
        // The edge number is compared only for a hit; for a miss just the return value counts.
        int edge = -1;
        EXPECT_EQ(line.EdgeAt(*window, e.x, e.column, edge), e.on) << e.x << " column " << e.column;
        if (e.on) {
            EXPECT_EQ(edge, e.edge) << e.x;
        }
    }
    // Edge 0 is the left side and edge 1 the right side. A column that does not exist gives 0
    // rather than an error, so a result of 0 does not prove that there is an edge at the page's
    // left side.
    EXPECT_EQ(line.EdgeX(*window, 1, 0), 240);
    EXPECT_EQ(line.EdgeX(*window, 1, 1), 336);
    EXPECT_EQ(line.EdgeX(*window, 3, 1), 0);

    // RightEdgeX is where the last column ends, 384 + 96 = 480, whereas EndX is where the caret
    // stands at the last column, which is that column's start. Mixing them up would put the caret
    // one column width too far right.
    EXPECT_EQ(line.RightEdgeX(*window), 480);
    EXPECT_EQ(line.EndX(*window), 384);
    EXPECT_EQ(line.PositionX(*window, 1), 240);
    EXPECT_EQ(line.PositionX(*window, 3), 0);
    EXPECT_EQ(line.LastPosition(), 2);
    MakeCurrent(window, 0, 1);
    EXPECT_EQ(line.CurrentColumnWidth(*window), 96);
    EXPECT_EQ(line.CaretX(*window), 240);
    // Past the last column the width is 0 and the caret stands at the last column.
    window->SetCaretPosition(5);
    EXPECT_EQ(line.CurrentColumnWidth(*window), 0);
    EXPECT_EQ(line.CaretX(*window), 384);
    // A caret column at the page's left edge reports x 1.
    line.Column(2)->SetStartingPos(0);
    EXPECT_EQ(line.CaretX(*window), 1);
}

TEST_F(ColumnInstrTest, SetColumnFieldGivesEachKindItsLayoutAndHeadings) {
    // The two masks must differ for the first two cases to tell an account column from a
    // base-account column.
    ASSERT_EQ(account_mask(), "XX-XXXX-XX");
    ASSERT_EQ(base_account_mask(), "XXXX-XX");
    DesignBuilder design;
    design.Column({{"ATITLE", 0, 2500}}).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    const DesignView& view = *window->GetView();
    ColumnInstr& line = *ColumnLine(window);
    MakeCurrent(window, 0, 0);
    // The average character width is converted to record units first and multiplied afterwards.
    // Converting the width of 14 or 25 characters in one go could round differently and miss the
    // expected widths.
    const int average = view.FromPixels(view.AverageCharWidth());
    ASSERT_GT(average, 0);

    struct Case {
        const char* field;
        bool expression;
        bool total;
        short type;
        short justification; // heading and column alike
        short symbolType;    // ColumnPercent stands for "left as it was"
        int width;
        std::vector<std::string> headings;
    };
    // Account columns are as wide as their mask, the title takes 25 average characters and the
    // rest 14. As an expression or a total, ACRBAL loses its field name and its two headings but
    // keeps the right justification and the currency type, so the two flags outweigh the field.
    const Case cases[] = {
        {"AACCT",
         false,
         false,
         0,
         JustifyLeft,
         ColumnPercent,
         view.FromPixels(view.TextWidth("XX-XXXX-XX")),
         {"", "Account"}},
        {"BSBASE",
         false,
         false,
         0,
         JustifyLeft,
         ColumnPercent,
         view.FromPixels(view.TextWidth("XXXX-XX")),
         {"", "Base account"}},
        {"ATITLE", false, false, 0, JustifyLeft, ColumnPercent, average * 25, {"", "Account title"}},
        {"ACRBAL", false, false, 0, JustifyRight, ColumnCurrency, average * 14, {"Current", "balance"}},
        {"ZVP3F",
         false,
         false,
         0,
         JustifyRight,
         ColumnCurrency,
         average * 14,
         {"<Month3>", "<Actual/Budget>"}},
        {"AOWNACT", false, false, 0, JustifyLeft, ColumnPercent, average * 14, {"", "Owner account"}},
        // A field this company does not describe has two empty heading lines, of which one is kept.
        {"ACRBUD", false, false, 0, JustifyLeft, ColumnPercent, average * 14, {""}},
        {"ACRBAL", true, false, 1, JustifyRight, ColumnCurrency, average * 14, {""}},
        {"ACRBAL", false, true, 2, JustifyRight, ColumnCurrency, average * 14, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.expression ? " as an expression" : "") +
                     (c.total ? " as a horizontal total" : ""));
        // The column stands alone and is not one of the line's own. It starts with values unlike
        // the usual results, so a setting that SetColumnField fails to write shows up. The start
        // 1234 is the one value that has to survive in all cases.
        IOColumnDefClass column;
        column.SetColumnType(ColumnPercent);
        column.SetPrintSymbolOpt(IOColumnDefClass::NoSymbols);
        column.SetExpression("old");
        column.SetStartingPos(1234);
        column.m_headingLines = {"1", "2", "3"};
        line.SetColumnField(column, c.field, *window, c.expression, c.total);
        EXPECT_EQ(column.GetColumnDefType(), c.type);
        EXPECT_EQ(column.GetGLField(), c.type == 0 ? c.field : "");
        EXPECT_EQ(column.GetColumnHeadingJustification(), c.justification);
        EXPECT_EQ(column.GetColumnJustification(), c.justification);
        EXPECT_EQ(column.GetColumnType(), c.symbolType);
        EXPECT_EQ(column.GetPrintSymbolOpt(), IOColumnDefClass::FirstLineTotalsAndAfterTotal);
        EXPECT_EQ(column.GetWidth(), c.width);
        EXPECT_EQ(column.GetStartingPos(), 1234);
        if (c.expression) {
            EXPECT_EQ(column.GetExpression(window->GetGlm()), "");
        }
        EXPECT_EQ(column.m_headingLines, c.headings);
    }
    // If both masks had the same pixel width, the first two cases would pass even with the masks
    // swapped.
    EXPECT_NE(view.TextWidth("XX-XXXX-XX"), view.TextWidth("XXXX-XX"));
}

TEST_F(ColumnInstrTest, MoreHeadingLinesThanTheLineAllowsMoveTheLinesBelowDown) {
    DesignBuilder design;
    design.Column({{"ATITLE", 0, 2500}}).Amount({}, CellContributions(1)).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    ColumnInstr& line = *ColumnLine(window);
    MakeCurrent(window, 0, 0);
    const int headingLineHeight = line.HeadingLineHeight(*window);
    const int heightBefore = line.Height(*window);
    // The column line is the first on the page, so the top of the amount line equals the column
    // line's height. That makes the amount line a direct measure of how far the lines below are
    // pushed.
    const int amountTop = LineAt(window, 1)->GetTop();
    EXPECT_EQ(amountTop, heightBefore);

    // ZVP3F brings the two headings <Month3> and <Actual/Budget>. The maximum rises to 2, the line
    // grows by one heading line, and the amount line has to move down by the same distance or the
    // two would overlap.
    line.SetColumnField(*line.Column(0), "ZVP3F", *window, false, false);
    EXPECT_EQ(line.Record()->GetMaxNumHeadingLines(), 2);
    EXPECT_EQ(line.Height(*window), heightBefore + headingLineHeight);
    EXPECT_EQ(LineAt(window, 1)->GetTop(), amountTop + headingLineHeight);
    // Fewer lines than the maximum leave it.
    line.SetColumnField(*line.Column(0), "ACRBAL", *window, true, false);
    EXPECT_EQ(line.Record()->GetMaxNumHeadingLines(), 2);
}

TEST_F(ColumnInstrTest, DrawingShowsHeadingsPlaceholdersRulesAndFrames) {
    DesignBuilder design;
    design.Column({{"ACRBAL", 200, 1200}, {"", 1600, 1200}, {"", 3000, 1200}, {"ATITLE", 4400, 1200}});
    // The first three columns have no heading text in three different ways: two empty lines, no
    // lines at all, and one empty line. Each must lead to a placeholder, chosen by the column's
    // kind: the field description, <Expression> or <Total>.
    ColumnOfLast(design, 0).m_headingLines = {"", ""};
    ColumnOfLast(design, 1).SetColumnDefType(IOColumnDefClass::ExpressionColumn);
    ColumnOfLast(design, 1).m_headingLines.clear();
    ColumnOfLast(design, 2).SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
    ColumnOfLast(design, 2).m_headingLines = {""};
    // The empty third line must not count for the rule, which belongs under the last line with
    // text. With "A" and "B" filled, it lies two heading lines below the top although the line has
    // room for three.
    ColumnOfLast(design, 3).m_headingLines = {"A", "B", ""};
    ColumnOfLast(design, 3).SetDrawLine(true);
    dynamic_cast<IOColumnInstrClass&>(design.Last()).SetMaxNumHeadingLines(3);
    design.Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    DesignView& view = *window->GetView();
    ColumnInstr& line = *ColumnLine(window);
    MakeCurrent(window, 1, 0); // the column line is not current yet
    // Recording has to be on before Redraw, since the checks below read the texts and the rule
    // from the recorded primitives.
    view.SetRecording(true);
    line.Redraw(*window);

    // The placeholder is the field's description from the same ledger, in angle brackets. More
    // than two characters means that the description itself is not empty, so the comparison below
    // has something to prove.
    const std::string balance = "<" + get_field_description("ACRBAL", window->GetGlm(), nullptr) + ">";
    ASSERT_GT(balance.size(), 2U);
    std::vector<std::string> texts;
    int ruleY = -1;
    ViewRect headingB;
    for (const DrawnPrimitive& p : view.Recorded()) {
        if (p.primitive == "PutText" && !p.text.empty()) {
            texts.push_back(p.text);
            EXPECT_EQ(p.colour, RGB(42, 42, 165)) << p.text;
            if (p.text == "B") {
                headingB = p.box;
            }
        } else if (p.primitive == "DrawRule") {
            ruleY = p.box.top;
            EXPECT_EQ(p.box.left, view.ToPixels(4400));
        }
    }
    // The comparison is by order too: the columns are drawn from left to right, and the headings
    // within a column from top to bottom.
    EXPECT_EQ(texts, (std::vector<std::string>{balance, "<Expression>", "<Total>", "A", "B"}));
    const int headingLineHeight = line.HeadingLineHeight(*window);
    EXPECT_EQ(ruleY, line.GetTop() + 2 * headingLineHeight);
    // "B" must end on or above the rule, but less than half a heading line above it. Together the
    // two checks pin the text to the line directly over the rule.
    EXPECT_LE(headingB.bottom, ruleY);
    EXPECT_GT(headingB.bottom, ruleY - headingLineHeight / 2);
    // Between the frame's sides.
    for (int x = view.ToPixels(4400) + 1; x < view.ToPixels(4400) + view.ToPixels(1200) - 2; x += 7) {
        EXPECT_EQ(view.Image().pixel(x - view.ScrollX(), ruleY - view.ScrollY()) & 0xFFFFFF, kBlack) << x;
    }

    // Heading text is drawn in the heading colour: its ink runs from the colour itself (where a glyph
    // covers a whole pixel, give or take the smoothing) to white, never towards black or grey.
    int ink = 0;
    int darkest = 255;
    QRgb darkestPixel = 0xFFFFFF;
    for (int y = headingB.top; y < headingB.bottom; ++y) {
        for (int x = headingB.left + 1; x < headingB.right; ++x) {
            const QRgb p = view.Image().pixel(x - view.ScrollX(), y - view.ScrollY());
            if ((p & 0xFFFFFF) == 0xFFFFFF) {
                continue;
            }
            ++ink;
            // Mixing the heading colour (42, 42, 165) with white keeps red equal to green and blue
            // above both; at half coverage it is about (148, 148, 210). Black or grey ink would
            // have three equal parts and fail the second check.
            EXPECT_EQ(qRed(p), qGreen(p)) << x << "," << y;
            EXPECT_GT(qBlue(p), qRed(p)) << x << "," << y;
            if (qRed(p) < darkest) {
                darkest = qRed(p);
                darkestPixel = p;
            }
        }
    }
    // Without this count the checks inside the loop would also pass on an empty white box, where
    // they are never reached.
    EXPECT_GT(ink, 10);
    EXPECT_NEAR(qRed(darkestPixel), 42, 6);
    EXPECT_NEAR(qBlue(darkestPixel), 165, 6);

    // On the current line the caret column has the thick black frame, the others the thin grey one.
    MakeCurrent(window, 0, 2);
    line.Redraw(*window);
    // Halfway down the line, a pixel on a column's left edge belongs to the upright side of its
    // frame, well away from the horizontal sides.
    const int middle = line.GetTop() + line.Height(*window) / 2;
    const int lefts[] = {200, 1600, 3000, 4400};
    for (int i = 0; i < 4; ++i) {
        const QRgb edge =
            view.Image().pixel(view.ToPixels(lefts[i]) - view.ScrollX(), middle - view.ScrollY()) & 0xFFFFFF;
        EXPECT_EQ(edge, i == 2 ? kBlack : kGrey128) << "column " << i;
    }
    EXPECT_TRUE(m_boxes.asked().empty());
}

// Column 3 is a horizontal total of column 2; the amount's cell 1 and cell 2 feed the total's same
// cells.
DesignBuilder delete_design() {
    DesignBuilder design;
    // The second column starts at 2550, just 50 units after the first one ends at 2500. That is
    // less than the column gap, which lets a test drive a start below 0 by deleting the first
    // column and closing its space.
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 2550, 1000}, {"ACRBUD", 4500, 1000}, {"", 6000, 1000}});
    IOColumnDefClass& total = *dynamic_cast<IOColumnInstrClass&>(design.Last()).m_columnDefs[3];
    total.SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
    IOHorzTotalInfo term;
    term.SetColumn(2);
    term.SetAdd(false);
    total.m_horzTotals.push_back(term);
    return design;
}

TEST_F(ColumnInstrTest, DeleteColumnAsksClosesTheSpaceAndKeepsTheLinesInStep) {
    const std::string sure = "Are you sure you want to delete this column?";
    const std::string space = "Do you want to remove the empty space left by this column?";
    const std::string inTotal = "This column is included in a horizontal total. " + sure;
    struct Case {
        const char* what;
        int index;
        std::vector<int> answers;
        std::vector<std::string> questions;
        std::vector<int> starts; // less the column gap where `lessGap` says so
        std::vector<int> lessGap;
        // Indexes above the deleted column drop by one, so "-2" becomes "-1" when column 0 or 1
        // goes. Deleting column 2 itself removes the term, and deleting column 3 removes the total
        // column, so both leave an empty list.
        std::vector<std::string> terms;     // of the horizontal total, wherever it is now
        std::vector<int> marks;             // of the amount's and the total's cells
        // The deleted column's cell goes together with its link, and the later cells are
        // renumbered at both ends. With column 1 deleted, "1->1" disappears and the former "2->2"
        // becomes "1->1".
        std::vector<std::string> cellLinks; // amount cell -> total cell
        int caretAfter;
    };
    // Closing the space moves later columns left by the deleted width plus the gap. Without column
    // 1, which is 1000 wide, 4500 becomes 3500 less the gap. Without column 0, which is 2500 wide,
    // 2550 would become 50 less the gap, which is negative and stops at 0. The last column has
    // nothing to its right, so the second question is not asked.
    const Case cases[] = {
        {"a middle column, its space removed",
         1,
         {IDYES, IDYES},
         {sure, space},
         {0, 3500, 5000},
         {0, 1, 1},
         {"-1"},
         {10, 12, 13},
         {"1->1"},
         1},
        {"a middle column, its space kept",
         1,
         {IDYES, IDNO},
         {sure, space},
         {0, 4500, 6000},
         {0, 0, 0},
         {"-1"},
         {10, 12, 13},
         {"1->1"},
         1},
        {"the first column, a later start stopping at 0",
         0,
         {IDYES, IDYES},
         {sure, space},
         {0, 2000, 3500},
         {0, 1, 1},
         {"-1"},
         {11, 12, 13},
         {"0->0", "1->1"},
         0},
        {"the last column",
         3,
         {IDYES},
         {sure},
         {0, 2550, 4500},
         {0, 0, 0},
         {},
         {10, 11, 12},
         {"1->1", "2->2"},
         2},
        {"a column a later horizontal total lists",
         2,
         {IDYES, IDYES},
         {inTotal, space},
         {0, 2550, 5000},
         {0, 0, 1},
         {},
         {10, 11, 13},
         {"1->1"},
         2},
        {"answered No",
         1,
         {IDNO},
         {sure},
         {0, 2550, 4500, 6000},
         {0, 0, 0, 0},
         {"-2"},
         {10, 11, 12, 13},
         {"1->1", "2->2"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignBuilder design = delete_design();
        design.Amount({}, {{}, {{2, 1, 0, 1.0}}, {{2, 2, 0, 1.0}}, {}});
        MarkCells(design);
        design.Total({}, CellContributions(4));
        MarkCells(design);
        design.Blank();
        DesignWindow* window = OpenBuilt(design);
        ASSERT_NE(window, nullptr);
        ColumnInstr& line = *ColumnLine(window);
        MakeCurrent(window, 0, c.index);
        const int columnGap = ColumnInstr::ColumnGap(*window);
        // The case that stops at 0 depends on this: with a gap of 50 or less, 2550 - 2500 - gap
        // would not be negative and the limit would go untested.
        ASSERT_GT(columnGap, 50);
        // The boxes are asked while DeleteColumn runs, so the answers have to be waiting
        // beforehand, in the order of the questions.
        for (int answer : c.answers) {
            m_boxes.answer(answer);
        }
        // The list of asked boxes keeps growing from case to case, so the questions of this case
        // are counted from here.
        const std::size_t askedBefore = m_boxes.asked().size();

        // DeleteColumn takes the index by reference and changes it to the column where the caret
        // belongs afterwards. It stays the same unless the last column was deleted, when 3 becomes
        // 2.
        int index = c.index;
        line.DeleteColumn(*window, index);

        ASSERT_EQ(m_boxes.asked().size() - askedBefore, c.questions.size());
        for (std::size_t q = 0; q < c.questions.size(); ++q) {
            const platform::MessageBoxRequest& box = m_boxes.asked()[askedBefore + q];
            EXPECT_EQ(box.text, c.questions[q]);
            EXPECT_EQ(box.style & MB_TYPEMASK, MB_YESNO);
            EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONEXCLAMATION);
            // The default is No for deleting and Yes for closing the space, so accepting the first
            // box without reading it loses nothing.
            EXPECT_EQ(box.defaultAnswer, box.text == space ? IDYES : IDNO) << box.text;
        }
        std::vector<int> starts = c.starts;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            starts[i] -= c.lessGap[i] * columnGap;
        }
        EXPECT_EQ(Starts(line), starts);
        std::vector<std::string> terms;
        // The total column is looked for by kind because its index shifts with the deletion. If it
        // was the deleted column, the list stays empty.
        for (int i = 0; i < line.ColumnCount(); ++i) {
            if (line.Column(i)->IsTotalColumn()) {
                terms = Terms(line.Column(i));
            }
        }
        EXPECT_EQ(terms, c.terms);
        EXPECT_EQ(CellMarks(LineAt(window, 1)), c.marks);
        EXPECT_EQ(CellMarks(LineAt(window, 2)), c.marks);
        const auto* total = dynamic_cast<TotalInstr*>(LineAt(window, 2));
        std::vector<std::string> links;
        for (int cell = 0; cell < total->SlotCount(); ++cell) {
            for (const TotalCellLink& link : total->CellLinks(cell)) {
                EXPECT_EQ(link.contributor, LineAt(window, 1));
                links.push_back(std::to_string(link.contributorCell) + "->" + std::to_string(cell));
            }
        }
        EXPECT_EQ(links, c.cellLinks);
        EXPECT_EQ(index, c.caretAfter);
        EXPECT_EQ(window->IsModified(), c.answers.front() == IDYES);
        // An answer still waiting would mean that fewer questions were asked than the case
        // expects, and it would be given to the next case.
        EXPECT_EQ(m_boxes.unansweredCount(), 0U);
        Close(window);
    }
}

TEST_F(ColumnInstrTest, InsertingAndAppendingColumns) {
    DesignBuilder design;
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1000}, {"", 4500, 1000}});
    LastColumn(design).SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
    LastColumn(design).m_horzTotals = {Term(0, true), Term(1, false)};
    design.Amount({}, {{}, {{2, 1, 0, 1.0}}, {}});
    MarkCells(design);
    design.Total({}, CellContributions(3));
    MarkCells(design);
    design.Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    ColumnInstr& line = *ColumnLine(window);
    MakeCurrent(window, 0, 1);

    // The new column takes index 1, so the total's "-1" has to become "-2" while "+0" stays. The
    // amount and total lines each get a new cell at position 1, with the id 0 between the marks 10
    // and 11.
    IOColumnDefClass* inserted = line.InsertColumnAt(*window, "ACRBUD", 2000, 1, false, false);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(line.IndexOf(inserted), 1);
    // The start is taken as given, even though 2000 lies inside the first column, which reaches to
    // 2500.
    EXPECT_EQ(inserted->GetStartingPos(), 2000);
    EXPECT_EQ(inserted->GetGLField(), "ACRBUD");
    EXPECT_EQ(Terms(line.Column(3)), (std::vector<std::string>{"+0", "-2"}));
    EXPECT_EQ(CellMarks(LineAt(window, 1)), (std::vector<int>{10, 0, 11, 12}));
    EXPECT_EQ(CellMarks(LineAt(window, 2)), (std::vector<int>{10, 0, 11, 12}));
    const auto* total = dynamic_cast<TotalInstr*>(LineAt(window, 2));
    // The link from amount cell 1 to total cell 1 has moved to cell 2 at both ends. The new cell 1
    // must have none, or the total would add up the wrong column.
    ASSERT_EQ(total->CellLinks(2).size(), 1U);
    EXPECT_EQ(total->CellLinks(2)[0].contributorCell, 2);
    EXPECT_TRUE(total->CellLinks(1).empty());

    // A column appended beyond the page's right edge widens the page to the line's right edge.
    DesignView& view = *window->GetView();
    const int pageWidth = window->GetPageWidth();
    // 8500 units are 8500 * 96 / 1000 = 816 pixels. The appended column starts at 8000, or pixel
    // 768, so it crosses the page edge once it is wider than 500 units.
    EXPECT_EQ(pageWidth, view.ToPixels(8500));
    view.SetRecording(true);
    IOColumnDefClass* appended = line.AddColumnAtEnd(*window, "ZVP3F", 8000, false, false);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(line.IndexOf(appended), 4);
    EXPECT_GT(line.RightEdgeX(*window), pageWidth);
    EXPECT_EQ(window->GetPageWidth(), line.RightEdgeX(*window));
    // The test does not call Redraw, so finding the heading among the recorded texts shows that
    // AddColumnAtEnd draws the new column itself.
    bool drawn = false;
    for (const DrawnPrimitive& p : view.Recorded()) {
        drawn = drawn || (p.primitive == "PutText" && p.text == "<Month3>");
    }
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(m_boxes.asked().empty());
}

TEST_F(ColumnInstrTest, AnAmountLineBoundToAnotherColumnLineKeepsItsCellsByPosition) {
    DesignBuilder design;
    design.Column(kSpacedColumns).Amount({}, CellContributions(3));
    MarkCells(design);
    // Set on the middle cell alone, this flag shows whether a cell's own settings travel with it,
    // which the marks by themselves would not prove.
    dynamic_cast<IOAmountInstrClass&>(design.Last()).m_amountCells[1]->SetOverrideColumnField(1);
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1000}}).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    auto* amount = dynamic_cast<AmountInstr*>(LineAt(window, 1));
    ASSERT_EQ(amount->GoverningColumn(), ColumnLine(window, 0));
    // The new column line has two columns against three before. Cells 0 and 1 stay with their
    // contents, and the third, marked 12, is dropped because no column is left for it.
    amount->SetColumnInstr(ColumnLine(window, 2));
    EXPECT_EQ(CellMarks(amount), (std::vector<int>{10, 11}));
    EXPECT_TRUE(amount->SlotCell(1)->GetOverrideColumnField());
    EXPECT_FALSE(amount->SlotCell(0)->GetOverrideColumnField());
}

TEST_F(ColumnInstrTest, BoldOnTheCaretColumnAndScaling) {
    DesignBuilder design;
    design.Column({{"ATITLE", 1001, 999}, {"ACRBAL", 3001, 1000}, {"ACRBUD", 50000, 30000}});
    // Just the heading starts bold, not the column's figures. IsBold needs both, so it reports
    // false here, and the first toggle must make both bold instead of flipping each one, which
    // would leave them different again.
    ColumnOfLast(design, 1).m_headingCharacteristics.SetFontCharacteristic(ZVFontBold);
    design.Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    ColumnInstr& line = *ColumnLine(window);
    MakeCurrent(window, 0, 1);
    const IOColumnDefClass& column = *line.Column(1);
    EXPECT_FALSE(line.IsBold(*window));

    line.ToggleFontChar(ZVFontBold, *window);
    EXPECT_TRUE(column.HdgIsBold());
    EXPECT_TRUE(column.ColIsBold());
    EXPECT_TRUE(line.IsBold(*window));
    EXPECT_FALSE(line.IsItalic(*window));
    line.ToggleFontChar(ZVFontBold, *window);
    EXPECT_FALSE(column.HdgIsBold());
    EXPECT_FALSE(column.ColIsBold());
    EXPECT_FALSE(line.IsBold(*window));
    // The other columns are untouched; beyond the last column nothing is bold and nothing changes.
    EXPECT_FALSE(line.Column(0)->HdgIsBold());
    line.ToggleFontChar(ZVFontUnderline, *window);
    EXPECT_TRUE(line.IsUnderline(*window));
    window->SetCaretPosition(3);
    EXPECT_FALSE(line.IsUnderline(*window));
    line.ToggleFontChar(ZVFontUnderline, *window);
    EXPECT_FALSE(line.Column(2)->HdgIsUnderline());

    // Results are cut down to whole units: 1001 * 1.5 = 1501.5 gives 1501 and 999 * 1.5 = 1498.5
    // gives 1498. The start 50000 would become 75000 and stops at 65535, the largest value of 16
    // bits, instead of wrapping round; its width of 45000 still fits.
    line.Scale(1.5, *window);
    EXPECT_EQ(Starts(line), (std::vector<int>{1501, 4501, 65535}));
    EXPECT_EQ(line.Column(0)->GetWidth(), 1498);
    EXPECT_EQ(line.Column(1)->GetWidth(), 1500);
    EXPECT_EQ(line.Column(2)->GetWidth(), 45000);
    EXPECT_GT(line.CachedRowHeight(), 0);
}

// The edits of a session, saved and read back with the model's reader.
TEST_F(ColumnInstrTest, ColumnEditsSurviveASaveAndARead) {
    DesignBuilder design;
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 5000, 1000}, {"", 6500, 1000}});
    LastColumn(design).SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
    LastColumn(design).m_horzTotals = {Term(1, true)};
    design.Amount({}, CellContributions(3));
    MarkCells(design);
    design.Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    ColumnInstr& line = *ColumnLine(window);
    MakeCurrent(window, 0, 0);
    const int gap = ColumnInstr::ColumnGap(*window);

    // ATITLE | ACRBUD (inserted) | ACRBAL | total of ACRBAL
    const int insertedWidth = line.InsertColumnAt(*window, "ACRBUD", 2600, 1, false, false)->GetWidth();
    // ATITLE | ACRBAL | total, ACRBUD's space closed
    m_boxes.answer(IDYES).answer(IDYES);
    int index = 1;
    line.DeleteColumn(*window, index);
    // ATITLE | ZVP3F | total, with ZVP3F bold
    line.SetColumnField(*line.Column(1), "ZVP3F", *window, false, false);
    // ToggleFontChar acts on the caret's column and the caret is still at 0, so without this step
    // the title would become bold.
    window->SetCaretPosition(1);
    line.ToggleFontChar(ZVFontBold, *window);
    window->SetModified();
    ASSERT_EQ(window->WriteDesign("EDITED"), 0);
    // Read before the window closes, because the line belongs to the window and must not be used
    // afterwards.
    const int width = line.Column(1)->GetWidth();
    Close(window);

    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("EDITED", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_body.size(), 3U);
    const auto& columns = dynamic_cast<IOColumnInstrClass&>(*back->m_body[0]);
    ASSERT_EQ(columns.m_columnDefs.size(), 3U);
    EXPECT_EQ(columns.GetMaxNumHeadingLines(), 2);
    const IOColumnDefClass& title = *columns.m_columnDefs[0];
    const IOColumnDefClass& month = *columns.m_columnDefs[1];
    const IOColumnDefClass& total = *columns.m_columnDefs[2];
    EXPECT_EQ(title.GetGLField(), "ATITLE");
    EXPECT_EQ(title.GetStartingPos(), 0);
    EXPECT_EQ(title.GetWidth(), 2500);
    // The title still has the heading the builder wrote, not "Account title": standard headings
    // are set when a column is given a field, not when it is saved or read.
    EXPECT_EQ(title.m_headingLines, std::vector<std::string>{"ATITLE"});
    EXPECT_FALSE(title.HdgIsBold());
    EXPECT_EQ(month.GetGLField(), "ZVP3F");
    // ACRBAL stood at 5000 and moved left by the inserted column's width plus the gap when that
    // column was deleted. Changing its field to ZVP3F left the start alone.
    EXPECT_EQ(month.GetStartingPos(), 5000 - insertedWidth - gap);
    EXPECT_EQ(month.GetWidth(), width);
    EXPECT_EQ(month.m_headingLines, (std::vector<std::string>{"<Month3>", "<Actual/Budget>"}));
    EXPECT_EQ(month.GetColumnJustification(), JustifyRight);
    EXPECT_TRUE(month.HdgIsBold());
    EXPECT_TRUE(month.ColIsBold());
    EXPECT_TRUE(total.IsTotalColumn());
    // The term went from 1 to 2 with the insertion and back to 1 with the deletion, so it still
    // names the same column.
    EXPECT_EQ(Terms(&total), std::vector<std::string>{"+1"});
    const auto& amount = dynamic_cast<IOAmountInstrClass&>(*back->m_body[1]);
    ASSERT_EQ(amount.m_amountCells.size(), 3U);
    // The insertion added an unmarked cell and the deletion removed that same one. If the wrong
    // cell had gone, a 0 would stand among the marks.
    EXPECT_EQ(amount.m_amountCells[0]->GetColumnID(), 10);
    EXPECT_EQ(amount.m_amountCells[1]->GetColumnID(), 11);
    EXPECT_EQ(amount.m_amountCells[2]->GetColumnID(), 12);
}

TEST_F(ColumnInstrTest, ApplyExpressionMakesAnExpressionColumnAndMovesTheLaterColumns) {
    DesignBuilder design;
    // The second column overlaps the first, so that the first one's narrowing would move it below 0.
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 1200, 1000}, {"ACRBUD", 4500, 1000}}).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    ColumnInstr& line = *ColumnLine(window);
    MakeCurrent(window, 0, 0);
    const DesignView& view = *window->GetView();
    const int width = view.FromPixels(view.AverageCharWidth()) * 14;
    // Narrowing the first column moves the others by width - 2500. The second would land at 1200 +
    // width - 2500, which is below 0 just when the width is under 1300, so this makes sure that
    // the limit at 0 is reached.
    ASSERT_LT(width, 2500 - 1200);
    IOColumnDefClass& column = *line.Column(0);

    line.ApplyExpression(*window, column, "ACRBAL * 2", "Double", 1);
    EXPECT_TRUE(column.IsExpressionColumn());
    EXPECT_EQ(column.GetGLField(), "");
    EXPECT_EQ(column.GetWidth(), width);
    EXPECT_EQ(column.GetExpression(window->GetGlm()), "ACRBAL * 2");
    EXPECT_EQ(column.GetExpressionName(), "Double");
    EXPECT_EQ(column.GetCalculationOpt(), 1);
    // With a width of 1000, for example, the shift is -1500: the second start would be -300 and
    // becomes 0, and the third goes from 4500 to 3000.
    EXPECT_EQ(Starts(line), (std::vector<int>{0, 0, 4500 + width - 2500}));
    EXPECT_TRUE(window->IsModified());

    struct Case {
        const char* what;
        const char* expression;
        const char* name;
        short option;
        bool modified;
    };
    // The cases build on one another, since each changes a single value of what the previous one
    // left. Reordering them would alter how many values differ and which change sets the modified
    // flag.
    const Case cases[] = {
        {"the same values", "ACRBAL * 2", "Double", 1, false},
        {"another name", "ACRBAL * 2", "Twice", 1, true},
        {"another expression", "ACRBAL * 3", "Twice", 1, true},
        {"another calculation option", "ACRBAL * 3", "Twice", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is still set from the call before, so it has to be cleared for the result to
        // belong to this case.
        window->SetModifiedFlag(false);
        line.ApplyExpression(*window, column, c.expression, c.name, c.option);
        EXPECT_EQ(window->IsModified(), c.modified);
        EXPECT_EQ(column.GetExpressionName(), c.name);
        EXPECT_EQ(column.GetExpression(window->GetGlm()), c.expression);
        EXPECT_EQ(column.GetCalculationOpt(), c.option);
        // An expression column keeps its width and the later columns their places.
        EXPECT_EQ(column.GetWidth(), width);
        EXPECT_EQ(Starts(line), (std::vector<int>{0, 0, 4500 + width - 2500}));
    }
}

TEST_F(ColumnInstrTest, RowAndHeadingMetricsFollowTheColumnsOwnFonts) {
    IOFontClass large;
    large.SetPointSize(24);
    const short largeFont = large.GetFontNum();
    // A number other than 0 makes sure that the columns below really refer to a font of their own.
    ASSERT_NE(largeFont, 0);
    DesignBuilder design;
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1000}});
    ColumnOfLast(design, 1).SetColumnFont(largeFont);
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1000}});
    ColumnOfLast(design, 0).SetHeadingFont(largeFont);
    design.Column({}).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    const int plainHeight = window->GetLineHeight();
    const int plainAscent = window->GetBaselineOffset();
    const int largeHeight = window->FontLineHeight(&large);
    const int largeAscent = window->FontAscent(&large);
    ASSERT_GT(largeHeight, plainHeight + 5);

    ColumnInstr& withColumnFont = *ColumnLine(window, 0);
    ColumnInstr& withHeadingFont = *ColumnLine(window, 1);
    ColumnInstr& empty = *ColumnLine(window, 2);
    // One large font is enough to raise the whole row, as the tallest column decides. The column
    // font affects the row alone and the heading font the headings alone, which the second line
    // shows the other way round.
    EXPECT_EQ(withColumnFont.RowHeight(*window), largeHeight);
    EXPECT_EQ(withColumnFont.RowAscent(*window), largeAscent);
    EXPECT_EQ(withColumnFont.HeadingLineHeight(*window), plainHeight);
    EXPECT_EQ(withHeadingFont.RowHeight(*window), plainHeight);
    EXPECT_EQ(withHeadingFont.RowAscent(*window), plainAscent);
    EXPECT_EQ(withHeadingFont.HeadingLineHeight(*window), largeHeight);
    // One heading line plus one extra unit makes up the height. A line without columns falls back
    // on the window's own font, so it keeps a usable height instead of shrinking to 1.
    EXPECT_EQ(withHeadingFont.Height(*window), largeHeight + 1);
    EXPECT_EQ(empty.RowHeight(*window), plainHeight);
    EXPECT_EQ(empty.HeadingLineHeight(*window), plainHeight);
    EXPECT_EQ(empty.Height(*window), plainHeight + 1);
    EXPECT_EQ(empty.RightEdgeX(*window), 0);

    // Deleting the column with the own font measures the rows again.
    MakeCurrent(window, 0, 1);
    m_boxes.answer(IDYES);
    // This is the last column, so one answer is enough and the index comes back as 0. The row
    // height must then be measured anew, or the large font would keep the rows tall after its
    // column has gone.
    int index = 1;
    withColumnFont.DeleteColumn(*window, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(withColumnFont.RowHeight(*window), plainHeight);
    EXPECT_EQ(withColumnFont.RowAscent(*window), plainAscent);
}

// Design > Bold, Italic and Underline reach the current line and mark the design changed.
TEST_F(ColumnInstrTest, TheFontCommandsToggleTheCaretColumn) {
    DesignBuilder design;
    design.Column(kSpacedColumns).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    ColumnInstr& line = *ColumnLine(window);
    MakeCurrent(window, 0, 2);
    ASSERT_TRUE(design_operations().CanToggleFontChar(*window));
    // The command is given no column and finds it through the current line and the caret, here
    // column 2. Heading and figures both start without italics, so one toggle sets both.
    design_operations().ToggleFontChar(*window, ZVFontItalic);
    EXPECT_TRUE(line.Column(2)->HdgIsItalic());
    EXPECT_TRUE(line.Column(2)->ColIsItalic());
    EXPECT_TRUE(line.IsItalic(*window));
    EXPECT_FALSE(line.Column(1)->HdgIsItalic());
    EXPECT_TRUE(window->IsModified());
}

// The keys as the user presses them on a column line.
TEST_F(ColumnInstrTest, UpFindsTheNearestColumnAboveAndDeleteRemovesTheCaretColumn) {
    DesignBuilder design;
    // Above: [0, 144], [336, 432], [480, 576] pixels; the line below has [96, 192], [240, 336],
    // [384, 480].
    design.Column({{"ATITLE", 0, 1500}, {"ACRBAL", 3500, 1000}, {"ACRBUD", 5000, 1000}})
        .Column(kSpacedColumns)
        .Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    MakeCurrent(window, 1, 2);
    window->OnKeyDown(VK_UP, false, false);
    EXPECT_EQ(window->CurrentLine(), ColumnLine(window, 0));
    EXPECT_EQ(window->GetCaretPosition(), 1); // x 384 lies in the second column above
    // The way down starts from the left edge of the column the caret is in now, not from the x it
    // had before. Going up and down again therefore ends in column 1, not in column 2 where it
    // began.
    window->OnKeyDown(VK_DOWN, false, false);
    EXPECT_EQ(window->CurrentLine(), ColumnLine(window, 1));
    EXPECT_EQ(window->GetCaretPosition(), 1); // x 336 is the right edge of the second column

    // Delete on the last column asks, takes it away and moves the caret onto the new last column.
    ColumnInstr& line = *ColumnLine(window, 1);
    // The caret has to be on the last column again, because the trip up and down left it on column
    // 1, whose deletion would raise a second question about the empty space.
    window->SetCaretPosition(2);
    m_boxes.answer(IDYES);
    window->OnKeyDown(VK_DELETE, false, false);
    ASSERT_EQ(m_boxes.asked().size(), 1U);
    EXPECT_EQ(m_boxes.lastText(), "Are you sure you want to delete this column?");
    EXPECT_EQ(line.ColumnCount(), 2);
    EXPECT_EQ(window->GetCaretPosition(), 1);
    EXPECT_TRUE(window->IsModified());
    // The drawn caret has to follow the position: column 1 starts at 2500 units, which is pixel
    // 240.
    EXPECT_EQ(window->GetView()->CaretDocumentPos().x(), 240);
}

} // namespace
