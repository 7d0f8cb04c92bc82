/*
 * The tests build a statement design out of records, open it in a real design window and then
 * drive its total lines: linking contributors, finding the cell under a point, drawing, and
 * saving. The fixture's helpers are used in a fixed order: a design is built and opened, lines are
 * fetched by index, the current line is set, the whole design is drawn into the view's record, and
 * the recorded primitives are filtered by line. The current line has to be set before drawing,
 * since the marks on contributors depend on it. Modal dialogs are answered by scripts that must be
 * in place before the call that opens the dialog, and message boxes go through the fixture's
 * m_boxes. Expected pixel positions rest on 96 pixels an inch, which is checked at opening.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QLineEdit>

#include "editor/amount_instr.h"
#include "editor/cell_text.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/percent_dlg.h"
#include "editor/total_instr.h"
#include "model/column_types.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_total_instr_class.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using editortest::TotalIdTexts;
using testsupport::CellContributions;
using testsupport::DesignBuilder;

constexpr COLORREF kBlue = RGB(0, 0, 255);

// Total lines opened in the application's own view at 96 pixels an inch. The usual design: a column
// line with a title column (0 to 2.5 in.) and two right-justified currency columns (3.0 in. and
// 4.5 in., 1.2 in. wide), three amounts, two totals and the closing blank.
class TotalLines : public editortest::EditorTest {
protected:
    // Closes whatever windows a test left open, also when an ASSERT ended it early. This runs
    // before the base fixture is torn down, so m_app can still be used here.
    ~TotalLines() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
    }

    // Indexes into the lines that Usual builds: 0 is the column line, 1 to 3 the amounts, 4 and 5
    // the totals, 6 the blank. They hold for any column list, because columns change the number of
    // cells and not the number of lines. The saved records keep the same order.
    static constexpr int kFirstAmount = 1;
    static constexpr int kTotal = 4;
    static constexpr int kSecondTotal = 5;

    // Columns are given as name, start and width in thousandths of an inch. The line layout is the
    // same whatever the list, so a test can pass its own columns and still use the index
    // constants.
    static DesignBuilder Usual(const std::vector<testsupport::ColumnSpec>& columns = {
                                   {"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1200}, {"ACRBAL", 4500, 1200}}) {
        DesignBuilder design;
        design.Column(columns);
        // Last() has to be read here, while the column line is still the newest record; after the
        // Amount calls below the unchecked cast would be applied to a record of another kind.
        auto& record = static_cast<IOColumnInstrClass&>(design.Last());
        for (const auto& def : record.m_columnDefs) {
            // Columns with another field keep their defaults. That leaves ATITLE as a title
            // column, which the hit test and the drawing treat differently from a numeric one.
            if (def->GetGLField() == "ACRBAL") {
                def->SetColumnType(ColumnCurrency);
                def->SetColumnJustification(JustifyRight);
            }
        }
        // One entry per column, so cell n of each amount and total belongs to column n. The
        // entries are empty: the lines start without links.
        const CellContributions cells(columns.size());
        design.Amount({}, cells, "A").Amount({}, cells, "B").Amount({}, cells, "C");
        design.Total({}, cells, "Total").Total({}, cells, "Grand total").Blank();
        return design;
    }
    // Returns null when the window could not be opened, so callers assert on the result before
    // they use it. The resolution is checked here because tests use literal pixel numbers such as
    // 288 and 24 that are right only at 96.
    DesignWindow* OpenBuilt(DesignBuilder& design, const std::string& name) {
        DesignWindow* window = WriteAndShow(design, name, 1000, 700);
        if (window != nullptr && window->GetView() != nullptr) {
            EXPECT_EQ(window->GetView()->PixelsPerInch(), 96);
        }
        return window;
    }
    // The cast is unchecked: the index must be that of a total line.
    static TotalInstr& Total(DesignWindow* window, int index) {
        return static_cast<TotalInstr&>(*LineAt(window, index));
    }
    // The caret is set after the line. While totals are being assigned to a cell, the caret
    // position is the index of the chosen cell.
    static void MakeCurrent(DesignWindow* window, int index, int caret = 0) {
        auto it = window->GetModel()->GetLines().begin();
        std::advance(it, index);
        window->SetCurrentLine(it, it);
        window->SetCaretPosition(caret);
    }
    // Draws the whole design into the primitive record, after whatever was pending.
    static void Record(DesignWindow* window) {
        DesignView* view = window->GetView();
        // Pending painting is flushed before recording starts; otherwise it could land in the
        // record beside the primitives of DrawAll. Recording stays on afterwards, so a test can
        // clear the record and look at what a single redraw call adds.
        view->UpdateWindow();
        view->SetRecording(true);
        view->ClearRecorded();
        window->DrawAll(nullptr);
    }
    // The primitives of one kind recorded in the band of `line`. Amount lines print their cells one
    // pixel above their top, so their band is taken one pixel higher.
    static std::vector<DrawnPrimitive> Drawn(DesignWindow* window, Instr* line, const char* primitive) {
        std::vector<DrawnPrimitive> found;
        // For an amount both ends of the band move up by one pixel, so its last row is not counted
        // and neighbouring bands do not overlap.
        const int top = line->GetTop() - (line->Kind() == Instr::kAmount ? 1 : 0);
        const int bottom = top + line->Height(*window);
        for (const DrawnPrimitive& p : window->GetView()->Recorded()) {
            // A primitive belongs to the line in whose band its top edge falls; its bottom is not
            // looked at. Matches stay in the order they were drawn, and the tests index into the
            // result on that basis.
            if (p.primitive == primitive && p.box.top >= top && p.box.top < bottom) {
                found.push_back(p);
            }
        }
        return found;
    }
    static std::vector<DrawnPrimitive> DrawnTexts(DesignWindow* window, Instr* line) {
        return Drawn(window, line, "PutText");
    }
    // Thousandths of an inch to pixels: 250 gives 24, 3000 gives 288, and 1200, which is 115.2,
    // gives 115.
    static int Px(DesignWindow* window, int thousandths) { return window->GetView()->ToPixels(thousandths); }
};

// A script for Total Percentage: types `typed` and presses OK, or Cancel for null. The question
// asked is kept.
testsupport::ModalRun::Script answer_percent(const char* typed, std::vector<std::string>* questions) {
    // Both pointers are captured as they are, so the text and the vector must outlive the run.
    // String literals and locals declared before the ModalRun meet that.
    return [typed, questions](kvDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), PercentDlg::kTemplate);
        EXPECT_EQ(d.GetWindowText(), "Total Percentage");
        if (questions != nullptr) {
            questions->push_back(d.GetDlgItemText(PercentDlg::kIdQuestion));
        }
        if (typed == nullptr) {
            d.OnCancel();
            return;
        }
        // The field takes a percentage while the links hold a fraction: typing 25 makes a share of
        // 0.25.
        d.SetDlgItemText(PercentDlg::kIdPercent, typed);
        d.OnOK();
    };
}

// Making a link that exists removes it, one of the other sign changes sign, a new one is appended.
// A changed or new link takes the given percent under use percent, asked for while it is 0.
TEST_F(TotalLines, MakingALinkTwiceRemovesItAndTheOtherSignFlipsIt) {
    // Each row of the table is run twice, through SetLineLink and through SetCellLink, since both
    // must follow the same toggle rules.
    DesignBuilder design = Usual();
    DesignWindow* window = OpenBuilt(design, "TOGGLE");
    ASSERT_NE(window, nullptr);
    TotalInstr& total = Total(window, kTotal);
    Instr* amount = LineAt(window, kFirstAmount);
    Instr* other = LineAt(window, kFirstAmount + 1);
    constexpr const char* kAdded = "What percentage should be added to the total?";
    constexpr const char* kSubtracted = "What percentage should be subtracted from the total?";

    // The state of the link before the call: absent, adding 100 %, or subtracting 50 %.
    enum Start { None, Adds, SubtractsHalf };
    struct Case {
        Start start;
        bool add;
        bool usePercent;
        // Value of the percent variable going into the call. Zero means not yet known, which is
        // what brings up the question under use percent.
        double given;
        bool linked; // after the call
        bool addAfter;
        double percentAfter;
        const char* question; // null when none is asked
    };
    // Some rows to note. From None with given 0.3 but no use percent, the 0.3 is ignored and the
    // share is 1.0. From SubtractsHalf, adding without use percent flips the sign and keeps the
    // share of 0.5. From Adds, adding again under use percent removes the link and asks nothing,
    // although the variable is 0. In rows that end unlinked, addAfter and percentAfter are fillers
    // that are not compared.
    const Case cases[] = {
        {None, true, false, 0.0, true, true, 1.0, nullptr},
        {None, true, true, 0.0, true, true, 0.25, kAdded},
        {None, true, true, 0.3, true, true, 0.3, nullptr},
        {None, false, false, 0.3, true, false, 1.0, nullptr},
        {None, false, true, 0.0, true, false, 0.25, kSubtracted},
        {Adds, true, false, 0.0, false, true, 0.0, nullptr},
        {Adds, true, true, 0.0, false, true, 0.0, nullptr},
        {Adds, false, false, 0.0, true, false, 1.0, nullptr},
        {Adds, false, true, 0.0, true, false, 0.25, kSubtracted},
        {Adds, false, true, 0.3, true, false, 0.3, nullptr},
        {SubtractsHalf, false, true, 0.0, false, false, 0.0, nullptr},
        {SubtractsHalf, true, false, 0.0, true, true, 0.5, nullptr},
        {SubtractsHalf, true, true, 0.0, true, true, 0.25, kAdded},
        {SubtractsHalf, true, true, 0.3, true, true, 0.3, nullptr},
    };
    for (const bool cellLink : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (cellLink ? "cell" : "line") << " link, start " << c.start
                         << (c.add ? " add" : " subtract") << " percent " << (c.usePercent ? c.given : -1.0));
            // The same total serves every row, so links from the previous row must go first. Left
            // in place, a repeated call would remove or flip a link instead of making one.
            total.RemoveContributor(amount);
            total.RemoveContributor(other);
            // Another contributor keeps its link through every call.
            double keep = 0.0;
            if (cellLink) {
                // The second argument is the contributor's cell and the last one the total's cell.
                // Here cell 2 of the other amount feeds cell 1 of the total, the same total cell
                // that the link under test uses, so both end up in CellLinks(1).
                total.SetCellLink(other, 2, true, false, keep, nullptr, 1);
            } else {
                total.SetLineLink(other, true, false, keep, nullptr);
            }
            if (c.start != None) {
                // The starting link is made without a dialog: either use percent is off, or the
                // variable already holds 0.5. That is why a null parent view will do, and why this
                // can come before the ModalRun exists.
                double percent = c.start == SubtractsHalf ? 0.5 : 0.0;
                const bool usePercent = c.start == SubtractsHalf;
                if (cellLink) {
                    total.SetCellLink(amount, 1, c.start == Adds, usePercent, percent, nullptr, 1);
                } else {
                    total.SetLineLink(amount, c.start == Adds, usePercent, percent, nullptr);
                }
            }
            std::vector<std::string> questions;
            // A script is ready in every row, also where no question is expected. A row that
            // should stay silent is checked by finding the script still unused, rather than by a
            // dialog nobody answers.
            testsupport::ModalRun run(
                std::vector<testsupport::ModalRun::Script>{answer_percent("25", &questions)});
            // A fresh copy for each row, because the call writes the answer back into its
            // argument.
            double percent = c.given;
            if (cellLink) {
                total.SetCellLink(amount, 1, c.add, c.usePercent, percent, window->GetView(), 1);
            } else {
                total.SetLineLink(amount, c.add, c.usePercent, percent, window->GetView());
            }
            bool add = false;
            double share = 0.0;
            // Sign and share are output arguments and are compared only if the link is there.
            const bool linked = cellLink ? total.IsCellContributor(amount, 1, 1, add, share)
                                         : total.IsLineContributor(amount, add, share);
            EXPECT_EQ(linked, c.linked);
            if (c.linked) {
                EXPECT_EQ(add, c.addAfter);
                EXPECT_DOUBLE_EQ(share, c.percentAfter);
            }
            ASSERT_EQ(questions.size(), c.question != nullptr ? 1U : 0U);
            if (c.question != nullptr) {
                EXPECT_EQ(questions[0], c.question);
                EXPECT_DOUBLE_EQ(percent, 0.25) << "the answer is written back";
            } else {
                EXPECT_DOUBLE_EQ(percent, c.given);
                EXPECT_EQ(run.scriptsLeft(), 1U);
            }
            // The other amount's link accounts for one, so the count is 2 while the tested link
            // exists and 1 after its removal. A flip that added a second entry would show up here
            // as 3.
            const std::size_t links = cellLink ? total.CellLinks(1).size() : total.LineLinks().size();
            EXPECT_EQ(links, c.linked ? 2U : 1U);
            if (c.linked && c.start == None) {
                EXPECT_EQ(cellLink ? total.CellLinks(1).back().contributor
                                   : total.LineLinks().back().contributor,
                          amount)
                    << "a new link is appended";
            }
        }
    }
    // A cell the total lacks takes no link.
    double percent = 0.0;
    // The total has three cells, 0 to 2, so 3 is the first index past the end. The call must leave
    // no link behind, and asking for that cell's links must give an empty list.
    total.SetCellLink(amount, 1, true, false, percent, nullptr, 3);
    EXPECT_TRUE(total.CellLinks(3).empty());
    EXPECT_TRUE(m_boxes.asked().empty());
}

// One percent variable shared by several lines asks once; Cancel gives 100 %, and OK with 0 gives
// 0 %, after which the next line asks again. A share of 100 % or more is refused by the dialog.
TEST_F(TotalLines, OnePercentQuestionServesEveryLineOfAnOperation) {
    DesignBuilder design = Usual();
    DesignWindow* window = OpenBuilt(design, "PERCENT");
    ASSERT_NE(window, nullptr);
    TotalInstr& total = Total(window, kTotal);
    DesignView* view = window->GetView();
    Instr* a = LineAt(window, kFirstAmount);
    Instr* b = LineAt(window, kFirstAmount + 1);
    Instr* c = LineAt(window, kFirstAmount + 2);
    bool add = false;
    double share = 0.0;
    {
        // A single script for three calls. The first call finds 0, asks, and writes 0.25 into the
        // variable; the next two find 0.25 and use it without asking, the last of them for a cell
        // link.
        testsupport::ModalRun run(std::vector<testsupport::ModalRun::Script>{answer_percent("25", nullptr)});
        double percent = 0.0;
        total.SetLineLink(a, true, true, percent, view);
        total.SetLineLink(b, true, true, percent, view);
        total.SetCellLink(c, 2, true, true, percent, view, 2);
        EXPECT_EQ(run.runs(), 1);
        ASSERT_TRUE(total.IsLineContributor(a, add, share));
        EXPECT_DOUBLE_EQ(share, 0.25);
        ASSERT_TRUE(total.IsLineContributor(b, add, share));
        EXPECT_DOUBLE_EQ(share, 0.25);
        ASSERT_TRUE(total.IsCellContributor(c, 2, 2, add, share));
        EXPECT_DOUBLE_EQ(share, 0.25);
    }
    // Without these removals the calls below would meet existing links: subtracting a would merely
    // flip its sign, and adding b again would delete it. The cell link of c is left, as nothing
    // below touches it.
    total.RemoveContributor(a);
    total.RemoveContributor(b);
    {
        testsupport::ModalRun run(
            std::vector<testsupport::ModalRun::Script>{answer_percent(nullptr, nullptr)});
        double percent = 0.0;
        // Cancel does not abandon the link. It is made with the full share, and 1.0 is written
        // back, so the variable is no longer 0 and further lines of the same operation would not
        // be asked about.
        total.SetLineLink(a, false, true, percent, view);
        EXPECT_EQ(run.runs(), 1);
        ASSERT_TRUE(total.IsLineContributor(a, add, share));
        EXPECT_FALSE(add);
        EXPECT_DOUBLE_EQ(share, 1.0) << "Cancel";
        EXPECT_DOUBLE_EQ(percent, 1.0);
    }
    total.RemoveContributor(a);
    {
        // Two scripts, because 0 is both a valid answer and the sign for not yet asked. Line a
        // gets a share of 0 and leaves the variable at 0; line b therefore asks again and gets
        // 0.5.
        testsupport::ModalRun run(std::vector<testsupport::ModalRun::Script>{answer_percent("0", nullptr),
                                                                             answer_percent("50", nullptr)});
        double percent = 0.0;
        total.SetLineLink(a, true, true, percent, view);
        total.SetLineLink(b, true, true, percent, view);
        EXPECT_EQ(run.runs(), 2) << "a share of 0 leaves the question open";
        ASSERT_TRUE(total.IsLineContributor(a, add, share));
        EXPECT_DOUBLE_EQ(share, 0.0);
        ASSERT_TRUE(total.IsLineContributor(b, add, share));
        EXPECT_DOUBLE_EQ(share, 0.5);
    }
    {
        // The answer to the message box is queued ahead of time, since the box comes up inside
        // OnOK while DoModal is still running.
        m_boxes.answer(IDOK);
        double result = 1.0;
        testsupport::ModalRun run([&](kvDialog& d) {
            // The field opens at 0.00 although the result variable starts at 1.0.
            EXPECT_EQ(d.GetDlgItemText(PercentDlg::kIdPercent), "0.00");
            d.SetDlgItemText(PercentDlg::kIdPercent, "100");
            d.OnOK();
            // A refused value leaves the dialog open with the result not yet given, so the same
            // script can type again. 99.99 is the largest value accepted and gives 0.9999.
            EXPECT_TRUE(d.IsRunning()) << "refused";
            d.SetDlgItemText(PercentDlg::kIdPercent, "99.99");
            d.OnOK();
        });
        PercentDlg dialog(view, &result, true);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_DOUBLE_EQ(result, 0.9999);
        ASSERT_EQ(m_boxes.asked().size(), 1U);
        EXPECT_EQ(m_boxes.lastText(), "Enter a number between 0.00 and 99.99.");
    }
}

// The numeric cell under x, with the total offset moving every column: a title column ends the
// search, a gap finds nothing.
TEST_F(TotalLines, HitTestCellFindsNumericCellsOnly) {
    DesignBuilder design = Usual();
    DesignWindow* window = OpenBuilt(design, "HITTEST");
    ASSERT_NE(window, nullptr);
    TotalInstr& total = Total(window, kTotal);
    struct Case {
        int offset;
        int x;
        int cell; // -1: none
    };
    // At 96 pixels an inch: the title column over 0-240, the currency columns over 288-403 and
    // 432-547, each moved 24 pixels by an offset of 0.25 in.
    const Case cases[] = {
        {0, 10, -1},   {0, 240, -1},  {0, 260, -1},  {0, 288, 1},    {0, 403, 1},   {0, 404, -1},
        {0, 432, 2},   {0, 547, 2},   {0, 600, -1},  {250, 290, -1}, {250, 312, 1}, {250, 427, 1},
        {250, 456, 2}, {250, 571, 2}, {250, 20, -1}, {250, 250, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " x " << c.x);
        // The offset is set on the record directly; the hit test must pick it up on its next call
        // without reopening the design.
        total.Record()->SetTotalOffset(static_cast<unsigned short>(c.offset));
        // -7 matches no expected value, so an output that a successful search forgot to fill makes
        // the comparison fail.
        int cellX = -7;
        int width = -7;
        int cell = -7;
        const bool found = total.HitTestCell(c.x, cellX, width, cell, *window);
        ASSERT_EQ(found, c.cell >= 0);
        if (found) {
            EXPECT_EQ(cell, c.cell);
            // The offset is added in thousandths before converting: 250 + 3000 gives 312 pixels.
            // The width does not depend on the offset.
            EXPECT_EQ(cellX, Px(window, c.offset + (c.cell == 1 ? 3000 : 4500)));
            EXPECT_EQ(width, Px(window, 1200));
        }
    }
    // Cell 0 is under the title column, and 3 is past the last cell; both must give false.
    EXPECT_FALSE(total.IsNumericCell(0));
    EXPECT_TRUE(total.IsNumericCell(1));
    EXPECT_FALSE(total.IsNumericCell(3));

    // A title column under x ends the search even when a numeric column covers x too.
    DesignBuilder overlapping = Usual({{"ATITLE", 0, 3500}, {"ACRBAL", 3000, 1200}});
    DesignWindow* second = OpenBuilt(overlapping, "OVERLAP");
    ASSERT_NE(second, nullptr);
    int cellX = 0;
    int width = 0;
    int cell = 0;
    EXPECT_FALSE(Total(second, kTotal).HitTestCell(300, cellX, width, cell, *second));
    EXPECT_TRUE(Total(second, kTotal).HitTestCell(340, cellX, width, cell, *second));
}

// Without a column line a total shows its placeholder in blue at x 1 and nothing else.
TEST_F(TotalLines, WithoutAColumnLineThePlaceholderIsShown) {
    DesignBuilder design;
    // The total is the first line here, so it has index 0 and the index constants do not apply.
    design.Total({}, {}, "Alone").Blank();
    DesignWindow* window = OpenBuilt(design, "LONE");
    ASSERT_NE(window, nullptr);
    TotalInstr& total = Total(window, 0);
    EXPECT_EQ(total.GoverningColumn(), nullptr);
    Record(window);
    const std::vector<DrawnPrimitive> texts = DrawnTexts(window, &total);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, "Total instruction ?????????????????????????????");
    EXPECT_EQ(texts[0].box.left, 1);
    EXPECT_EQ(texts[0].box.top, total.GetTop());
    EXPECT_EQ(texts[0].colour, kBlue);
    EXPECT_TRUE(Drawn(window, &total, "DrawFrame").empty());
    EXPECT_TRUE(Drawn(window, &total, "DrawRule").empty());
    // With no columns to measure, the right edge comes from the width of the placeholder text.
    EXPECT_EQ(total.RightEdgeX(*window), window->GetView()->TextWidth(TotalInstr::kPlaceholder));
    EXPECT_EQ(total.Height(*window), window->GetLineHeight() + 2);
    // On the picture as well.
    const QImage& image = window->GetView()->Image();
    bool blue = false;
    for (int x = 1; x < texts[0].box.right && !blue; ++x) {
        for (int y = texts[0].box.top; y < texts[0].box.bottom && !blue; ++y) {
            // Recorded boxes are in design coordinates and the image shows the scrolled view, so
            // the scroll position is subtracted. QImage::pixel returns alpha, red, green, blue
            // from the top byte down; the mask drops alpha, which leaves pure blue as 0x0000FF.
            // One such pixel is enough, as the glyph shapes are not fixed.
            blue = (image.pixel(x, y - window->GetView()->ScrollY()) & 0xFFFFFF) == 0x0000FF;
        }
    }
    EXPECT_TRUE(blue);
}

// Titles in blue at their positions (the second only under two title columns), sample totals in
// blue under their columns, and the underlines.
TEST_F(TotalLines, TitlesCellsAndUnderlines) {
    for (const bool twoTitleColumns : {false, true}) {
        SCOPED_TRACE(twoTitleColumns ? "two title columns" : "one title column");
        // The numeric column is at 3000 in both designs, so the cell and rule positions below hold
        // for both.
        DesignBuilder design =
            twoTitleColumns ? Usual({{"ATITLE", 0, 1400}, {"ATITLE", 1500, 1400}, {"ACRBAL", 3000, 1200}})
                            : Usual({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1200}});
        DesignWindow* window = OpenBuilt(design, twoTitleColumns ? "TWO" : "ONE");
        ASSERT_NE(window, nullptr);
        TotalInstr& total = Total(window, kTotal);
        IOTotalInstrClass& record = *total.Record();
        record.SetTitleStartingPos(250);
        record.SetTitle2("Second");
        record.SetIndent2(1750);
        record.SetAfterUnderlineFlag(IOTotalInstrClass::DoubleUnderlineAfterTotal);
        // The closing blank is made current, so that no total is the current line and no
        // contributor marks take the place of the sample amounts.
        MakeCurrent(window, kSecondTotal + 1);
        Record(window);
        const std::vector<DrawnPrimitive> texts = DrawnTexts(window, &total);
        // The second title is set in both rounds, but under a single title column it must not be
        // drawn: title and sample make 2 texts, with the second title 3.
        ASSERT_EQ(texts.size(), twoTitleColumns ? 3U : 2U);
        for (const DrawnPrimitive& p : texts) {
            EXPECT_EQ(p.colour, kBlue) << p.text;
        }
        EXPECT_EQ(texts[0].text, "Total");
        EXPECT_EQ(texts[0].box.left, Px(window, 250));
        if (twoTitleColumns) {
            EXPECT_EQ(texts[1].text, "Second");
            EXPECT_EQ(texts[1].box.left, Px(window, 1750));
            EXPECT_EQ(texts[1].box.top, texts[0].box.top) << "one baseline";
        }
        const DrawnPrimitive& sample = texts.back();
        // The expected text comes from the same helper with the column's width and type, so this
        // checks which sample is shown and where, not how it is formatted.
        EXPECT_EQ(sample.text, sample_amount_text(1200, ColumnCurrency, *window));
        EXPECT_EQ(sample.box.right, Px(window, 4200)) << "right-justified in its column";

        // The rule before under the cell at the line's top, and the double rule after on the rows
        // Height - 3 and Height - 1; none under the title columns.
        const int height = total.Height(*window);
        const std::vector<DrawnPrimitive> rules = Drawn(window, &total, "DrawRule");
        // The test sets only the rule after. The rule before comes with the built design and is
        // single.
        ASSERT_EQ(rules.size(), 2U);
        EXPECT_EQ(rules[0].text, "single");
        EXPECT_EQ(rules[0].box,
                  (ViewRect{Px(window, 3000), total.GetTop(), Px(window, 4200), total.GetTop() + 1}));
        EXPECT_EQ(rules[1].text, "double");
        EXPECT_EQ(rules[1].box, (ViewRect{Px(window, 3000), total.GetTop() + height - 3, Px(window, 4200),
                                          total.GetTop() + height}));
        const QImage& image = window->GetView()->Image();
        // 3500 is 336 pixels, well inside the column's 288 to 403. Going down the last three rows
        // there, black, white, black proves that the double rule is two separate lines.
        const int x = Px(window, 3500);
        const int row = total.GetTop() - window->GetView()->ScrollY();
        EXPECT_EQ(image.pixel(x, row + height - 3) & 0xFFFFFF, 0U);
        EXPECT_EQ(image.pixel(x, row + height - 2) & 0xFFFFFF, 0xFFFFFFU);
        EXPECT_EQ(image.pixel(x, row + height - 1) & 0xFFFFFF, 0U);
        EXPECT_TRUE(Drawn(window, &total, "DrawFrame").empty());
    }
}

// With an offset of 0.25 in. the cell and its rules after stand 24 pixels right of the column; a
// total below it with an offset of its own draws its rule before under those shifted cells, one
// without an offset under its columns.
TEST_F(TotalLines, TheTotalOffsetShiftsCellsAndTheRulesThatFollowThem) {
    DesignBuilder design = Usual();
    DesignWindow* window = OpenBuilt(design, "OFFSET");
    ASSERT_NE(window, nullptr);
    TotalInstr& first = Total(window, kTotal);
    TotalInstr& second = Total(window, kSecondTotal);
    first.Record()->SetTotalOffset(250);
    first.Record()->SetAfterUnderlineFlag(IOTotalInstrClass::SingleUnderlineAfterTotal);
    const int shift = Px(window, 250);
    ASSERT_EQ(shift, 24);
    // 5700 is the end of the last column, 547 pixels; with the shift the edge is at 571. CellX, by
    // contrast, answers in thousandths: 4500 + 250 = 4750.
    EXPECT_EQ(first.RightEdgeX(*window), Px(window, 5700) + shift) << "the last column is numeric";
    EXPECT_EQ(first.CellX(2), 4750);
    MakeCurrent(window, kSecondTotal + 1);

    for (const int secondOffset : {0, 500}) {
        SCOPED_TRACE(testing::Message() << "second offset " << secondOffset);
        second.Record()->SetTotalOffset(static_cast<unsigned short>(secondOffset));
        Record(window);
        std::vector<DrawnPrimitive> texts = DrawnTexts(window, &first);
        ASSERT_EQ(texts.size(), 3U);
        EXPECT_EQ(texts[1].box.right, Px(window, 4200) + shift);
        EXPECT_EQ(texts[2].box.right, Px(window, 5700) + shift);
        std::vector<DrawnPrimitive> rules = Drawn(window, &first, "DrawRule");
        // Each of the two numeric cells has a rule before and a rule after, recorded one after the
        // other. Entry 0 is therefore the rule before cell 1 and entry 1 the rule after it.
        ASSERT_EQ(rules.size(), 4U);
        EXPECT_EQ(rules[0].box.left, Px(window, 3000)) << "under the amounts above, which have no offset";
        EXPECT_EQ(rules[1].box.left, Px(window, 3000) + shift);
        EXPECT_EQ(rules[1].box.top, first.GetTop() + first.Height(*window) - 1);

        rules = Drawn(window, &second, "DrawRule");
        ASSERT_EQ(rules.size(), 2U);
        // With an offset of its own, the second total puts this rule where the first total's cells
        // are, at 288 + 24 = 312, and not at its own cells, which start at 336. Its amounts
        // further down do use its own 500.
        EXPECT_EQ(rules[0].box.left, Px(window, 3000) + (secondOffset != 0 ? shift : 0));
        EXPECT_EQ(rules[0].box.top, second.GetTop());
        texts = DrawnTexts(window, &second);
        ASSERT_EQ(texts.size(), 3U);
        EXPECT_EQ(texts[1].box.right, Px(window, 4200 + secondOffset));
    }

    // A change of the offset redraws the next total below, and only that line, when no amount
    // stands between them.
    MakeCurrent(window, kTotal);
    Record(window);
    // Drops the full drawing made by Record, so that what is found next comes from RedrawNextTotal
    // alone.
    window->GetView()->ClearRecorded();
    window->RedrawNextTotal();
    EXPECT_FALSE(Drawn(window, &second, "PutText").empty());
    EXPECT_TRUE(Drawn(window, &first, "PutText").empty());
    MakeCurrent(window, kFirstAmount);
    window->GetView()->ClearRecorded();
    window->RedrawNextTotal();
    EXPECT_TRUE(window->GetView()->Recorded().empty()) << "an amount comes first";
}

// The marks of the links made here: with the caret on a total, its whole-line contributors show
// their signs; a cell that totals other cells has a dotted blue frame; while assigning to a cell the
// chosen cell has a thick frame and only the linked cells show marks, which the total redraws.
TEST_F(TotalLines, ContributorsShowTheirMarks) {
    DesignBuilder design = Usual();
    DesignWindow* window = OpenBuilt(design, "MARKS");
    ASSERT_NE(window, nullptr);
    TotalInstr& first = Total(window, kTotal);
    TotalInstr& grand = Total(window, kSecondTotal);
    Instr* amount = LineAt(window, kFirstAmount);
    double percent = 0.0;
    // These links set up three situations: the amount is added as a whole line, the first total is
    // subtracted as a whole line, and cell 1 of the first total adds half of itself to cell 2 of
    // the grand total. So cell 2 has cell links, while cell 1 has nothing but the whole-line ones.
    grand.SetLineLink(amount, true, false, percent, nullptr);
    grand.SetLineLink(&first, false, false, percent, nullptr);
    // Set beforehand so that use percent finds a share and asks nothing; no dialog script is
    // waiting here.
    percent = 0.5;
    grand.SetCellLink(&first, 1, true, true, percent, nullptr, 2);
    // Accepts a run of the sign of any length but not an empty text, as the number of signs in a
    // mark is not fixed by this test.
    const auto allOf = [](const std::string& text, char c) {
        return !text.empty() && text.find_first_not_of(c) == std::string::npos;
    };

    MakeCurrent(window, kSecondTotal);
    Record(window);
    std::vector<DrawnPrimitive> texts = DrawnTexts(window, amount);
    ASSERT_EQ(texts.size(), 3U);
    EXPECT_TRUE(allOf(texts[1].text, '+')) << texts[1].text;
    EXPECT_EQ(texts[2].text, sample_amount_text(1200, ColumnCurrency, *window))
        << "no whole-line mark under a total cell that totals cells";
    texts = DrawnTexts(window, &first);
    ASSERT_EQ(texts.size(), 3U);
    EXPECT_TRUE(allOf(texts[1].text, '-')) << texts[1].text;
    EXPECT_EQ(texts[2].text, sample_amount_text(1200, ColumnCurrency, *window))
        << "the grand total's cell 2 totals cells: no whole-line mark under it";
    // The second amount has no link to the grand total and keeps its sample amount.
    EXPECT_EQ(DrawnTexts(window, LineAt(window, kFirstAmount + 1))[1].text,
              sample_amount_text(1200, ColumnCurrency, *window));
    std::vector<DrawnPrimitive> frames = Drawn(window, &grand, "DrawFrame");
    ASSERT_EQ(frames.size(), 1U);
    const int height = grand.Height(*window);
    EXPECT_EQ(frames[0].text, "");
    EXPECT_EQ(frames[0].colour, kBlue);
    EXPECT_EQ(frames[0].box, (ViewRect{Px(window, 4500), grand.GetTop() + 2,
                                       Px(window, 4500) + Px(window, 1200), grand.GetTop() + height - 1}));

    // Assigning to the grand total's cell 2.
    window->SetMode(DesignWindow::kAssignTotals);
    window->SetAssignToCell(true);
    window->SetCaretPosition(2);
    Record(window);
    texts = DrawnTexts(window, &first);
    ASSERT_EQ(texts.size(), 3U);
    // Must be an ASSERT: size() is unsigned, so for a text shorter than 8 characters the
    // subtraction below would wrap round and substr would throw.
    ASSERT_GT(texts[1].text.size(), 8U);
    EXPECT_EQ(texts[1].text.substr(texts[1].text.size() - 8), "+ 50.00%") << "the linked cell";
    EXPECT_EQ(texts[2].text, sample_amount_text(1200, ColumnCurrency, *window));
    EXPECT_EQ(DrawnTexts(window, amount)[1].text, sample_amount_text(1200, ColumnCurrency, *window))
        << "whole-line marks go while assigning to a cell";
    frames = Drawn(window, &grand, "DrawFrame");
    // The thick frame of the chosen cell is recorded first. It reaches the bottom of the line, one
    // pixel lower than the dotted frame checked earlier.
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[0].text, "thick");
    EXPECT_EQ(frames[0].box.left, Px(window, 4500));
    EXPECT_EQ(frames[0].box.bottom, grand.GetTop() + height);

    // Redrawing the cell's contributors draws the first total's cell 1 alone, with its mark.
    window->GetView()->ClearRecorded();
    // Redraws in the contributors' lines, not in the grand total's own. The cell's full box, 288
    // to 403 across the whole line height, is filled before the text is put, so the old contents
    // do not show through under the new mark.
    grand.RedrawCellContributors(*window, 2);
    const std::vector<DrawnPrimitive>& redrawn = window->GetView()->Recorded();
    ASSERT_EQ(DrawnTexts(window, &first).size(), 1U);
    EXPECT_EQ(DrawnTexts(window, &first)[0].text, texts[1].text);
    ASSERT_FALSE(redrawn.empty());
    EXPECT_EQ(redrawn.front().primitive, "FillBox");
    EXPECT_EQ(redrawn.front().box,
              (ViewRect{Px(window, 3000), first.GetTop(), Px(window, 3000) + Px(window, 1200),
                        first.GetTop() + first.Height(*window)}));
    window->GetView()->ClearRecorded();
    // Cell 1 is totalled through whole-line links alone, and these do not count here.
    grand.RedrawCellContributors(*window, 1);
    EXPECT_TRUE(window->GetView()->Recorded().empty()) << "cell 1 has no links";
    window->SetMode(DesignWindow::kIdle);
    window->SetAssignToCell(false);
}

// Links made in the editor are stored in the contributors' records under the total's line number,
// and the total's own fields with it.
TEST_F(TotalLines, LinksAndFieldsAreSavedAndReadBack) {
    DesignBuilder design = Usual();
    DesignWindow* window = OpenBuilt(design, "SAVED");
    ASSERT_NE(window, nullptr);
    TotalInstr& first = Total(window, kTotal);
    TotalInstr& grand = Total(window, kSecondTotal);
    DesignView* view = window->GetView();
    double percent = 0.0;
    first.SetLineLink(LineAt(window, kFirstAmount), true, false, percent, view);
    first.SetLineLink(LineAt(window, kFirstAmount + 1), false, false, percent, view);
    {
        // The one link that asks: 25 is stored as 0.25. The other links in this test pass use
        // percent as false, so their share is 1.0 whatever the variable holds.
        testsupport::ModalRun run(std::vector<testsupport::ModalRun::Script>{answer_percent("25", nullptr)});
        percent = 0.0;
        grand.SetCellLink(LineAt(window, kFirstAmount + 2), 1, false, true, percent, view, 2);
    }
    percent = 0.0;
    grand.SetLineLink(&first, true, false, percent, view);
    IOTotalInstrClass& record = *grand.Record();
    record.SetTitle("All together");
    record.SetTotalOffset(250);
    record.SetAfterUnderlineFlag(IOTotalInstrClass::DoubleUnderlineAfterTotal);
    // The record's fields were changed directly, past the window, so the window is told about the
    // change before the design is written.
    window->SetModified();
    ASSERT_EQ(window->WriteDesign("SAVED2"), 0);

    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("SAVED2", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    // One column line, three amounts, two totals and the blank. It has to be an ASSERT, because
    // the unchecked casts below index up to 5.
    ASSERT_EQ(back->m_body.size(), 7U);
    const auto& a = static_cast<const IOAmountInstrClass&>(*back->m_body[1]);
    const auto& b = static_cast<const IOAmountInstrClass&>(*back->m_body[2]);
    const auto& c = static_cast<const IOAmountInstrClass&>(*back->m_body[3]);
    const auto& t1 = static_cast<const IOTotalInstrClass&>(*back->m_body[4]);
    const auto& t2 = static_cast<const IOTotalInstrClass&>(*back->m_body[5]);
    using Ids = std::vector<std::string>;
    EXPECT_EQ(TotalIdTexts(a.m_totalIDs), (Ids{"4,0,0,1.000000"}));
    EXPECT_EQ(TotalIdTexts(b.m_totalIDs), (Ids{"4,0,1,1.000000"}));
    EXPECT_TRUE(TotalIdTexts(c.m_totalIDs).empty());
    ASSERT_EQ(c.m_amountCells.size(), 3U);
    EXPECT_EQ(TotalIdTexts(c.m_amountCells[1]->m_totalIDs), (Ids{"5,2,1,0.250000"}));
    EXPECT_TRUE(TotalIdTexts(c.m_amountCells[2]->m_totalIDs).empty());
    // A total that feeds another total stores its link the same way an amount does.
    EXPECT_EQ(TotalIdTexts(t1.m_totalIDs), (Ids{"5,0,0,1.000000"}));
    EXPECT_EQ(t2.GetTitle(), "All together");
    EXPECT_EQ(t2.GetTotalOffset(), 250);
    EXPECT_EQ(t2.GetAfterUnderlineFlag(), IOTotalInstrClass::DoubleUnderlineAfterTotal);
    // This flag was not touched by the test and must come through saving unchanged.
    EXPECT_EQ(t2.GetBeforeUnderlineFlag(), IOTotalInstrClass::SingleUnderlineBeforeTotal);
    EXPECT_EQ(t2.m_totalCells.size(), 3U);
    EXPECT_TRUE(m_boxes.asked().empty());
}

} // namespace
