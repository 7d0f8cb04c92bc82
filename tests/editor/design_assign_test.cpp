#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "editor/design_frame.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "editor/percent_dlg.h"
#include "editor/total_instr.h"
#include "editor/total_tool_bar.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_total_instr_class.h"
#include "platform/core/message_box.h"
#include "platform/ui/kv_button.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using editortest::TotalIdTexts;
using testsupport::CellContributions;
using testsupport::DesignBuilder;
using testsupport::ModalRun;

constexpr const char* kPrompt = "Click on instructions to add; press Close when done.";
constexpr const char* kOnlyAbove = "Only instructions preceeding a total may be included in the total.";

// At 96 pixels an inch: the title column [0, 240], the currency columns [288, 403] and [432, 547].
constexpr int kTitleX = 100;
constexpr int kFirstCurrencyX = 300;
constexpr int kSecondCurrencyX = 500;

// A script for Total Percentage: types `typed` and presses OK, or Cancel for null.
ModalRun::Script answer_percent(const char* typed, int* asked) {
    return [typed, asked](kvDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), PercentDlg::kTemplate);
        ++*asked;
        if (typed == nullptr) {
            d.OnCancel();
            return;
        }
        d.SetDlgItemText(PercentDlg::kIdPercent, typed);
        d.OnOK();
    };
}

// One input of a script: a band of the mouse from one line to another (a click when they are the
// same), a key, or a typed character.
struct Input {
    enum Kind { kBand, kKey, kChar } kind = kBand;
    int from = 0;
    int to = 0;
    int x0 = kTitleX;
    int x1 = kTitleX;
    unsigned code = 0;
};
Input band(int from, int to, int x0 = kTitleX, int x1 = kTitleX) {
    return Input{Input::kBand, from, to, x0, x1, 0};
}
Input click(int line, int x = kTitleX) {
    return band(line, line, x, x);
}
Input key(unsigned code) {
    return Input{Input::kKey, 0, 0, 0, 0, code};
}
Input typed(unsigned character) {
    return Input{Input::kChar, 0, 0, 0, 0, character};
}

// A link as the test reads it: the contributor's line index, its cell (whole lines: -1), sign and
// share.
struct Link {
    int line = 0;
    int cell = -1;
    bool add = true;
    double percent = 1.0;
    friend bool operator==(const Link&, const Link&) = default;
};
std::ostream& operator<<(std::ostream& out, const Link& link) {
    return out << "{line " << link.line << " cell " << link.cell << (link.add ? " +" : " -") << link.percent
               << "}";
}

// Assign-totals mode on a column line with a title and two currency columns, three amounts, a total
// and the closing line (or, with `withFirstTotal`, a total of the amounts with an offset before the
// total being assigned), opened in the application's own view with its frame.
class DesignAssign : public editortest::EditorTest {
protected:
    ~DesignAssign() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            window->SetModifiedFlag(false);
            Close(window);
        }
    }

    DesignWindow* OpenAssign(const std::string& name, bool withFirstTotal = false) {
        DesignBuilder design;
        design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1200}, {"ACRBAL", 4500, 1200}});
        auto& record = static_cast<IOColumnInstrClass&>(design.Last());
        for (const auto& def : record.m_columnDefs) {
            if (def->GetGLField() == "ACRBAL") {
                def->SetColumnType(ColumnCurrency);
                def->SetColumnJustification(JustifyRight);
            }
        }
        const CellContributions cells(3);
        design.Amount({}, cells, "A").Amount({}, cells, "B").Amount({}, cells, "C");
        if (withFirstTotal) {
            design.Total({}, cells, "Subtotal");
            static_cast<IOTotalInstrClass&>(design.Last()).SetTotalOffset(500);
        }
        design.Total({}, cells, "Total").Blank();
        m_total = withFirstTotal ? 5 : 4;
        DesignWindow* window = WriteAndShow(design, name, 1000, 700);
        if (window != nullptr) {
            EXPECT_EQ(window->GetView()->PixelsPerInch(), 96);
            MakeCurrent(window, m_total);
        }
        return window;
    }
    static void MakeCurrent(DesignWindow* window, int index) {
        auto it = window->GetModel()->GetLines().begin();
        std::advance(it, index);
        window->SetCurrentLine(it, it);
        window->SetCaretPosition(0);
    }
    TotalInstr& Total(DesignWindow* window) const {
        return static_cast<TotalInstr&>(*LineAt(window, m_total));
    }
    static int Index(DesignWindow* window, const Instr* line) {
        int i = 0;
        for (const auto& each : window->GetModel()->GetLines()) {
            if (each.get() == line) {
                return i;
            }
            ++i;
        }
        return -1;
    }
    std::vector<Link> LineLinks(DesignWindow* window) const {
        std::vector<Link> out;
        for (const TotalLineLink& link : Total(window).LineLinks()) {
            out.push_back({Index(window, link.contributor), -1, link.add, link.percent});
        }
        return out;
    }
    std::vector<Link> CellLinks(DesignWindow* window, int cell) const {
        std::vector<Link> out;
        for (const TotalCellLink& link : Total(window).CellLinks(cell)) {
            out.push_back({Index(window, link.contributor), link.contributorCell, link.add, link.percent});
        }
        return out;
    }
    static int Y(DesignWindow* window, int line) { return LineAt(window, line)->GetTop() + 3; }
    static void Run(DesignWindow* window, const Input& input) {
        switch (input.kind) {
        case Input::kBand:
            window->OnLButtonDown(input.x0, Y(window, input.from));
            window->OnMouseMove(input.x1, Y(window, input.to), true);
            window->OnLButtonUp(input.x1, Y(window, input.to));
            break;
        case Input::kKey:
            window->OnKeyDown(input.code, false, false);
            break;
        case Input::kChar:
            window->OnChar(input.code);
            break;
        }
    }

    int m_total = 4;
};

// The ways of choosing contributors, each from the mode just begun on the total: the links made,
// the percentage questions asked, the beeps, the message pane and the cell chosen at the end.
TEST_F(DesignAssign, ScriptsOfTheMouseAndTheKeyboard) {
    struct Case {
        const char* what = "";
        std::vector<Input> inputs{};
        std::vector<const char*> answers{}; // one per question; null cancels
        std::vector<Link> lineLinks{};
        std::vector<Link> cellLinks{}; // of the cell chosen at the end
        int questions = 0;
        int beeps = 0;
        std::string pane = kPrompt;
        int chosenCell = -1; // -1: the entire total
        bool withFirstTotal = false;
    };
    const Case cases[] = {
        {.what = "a band over the amounts with percent on asks once",
         .inputs = {typed('%'), band(1, 3)},
         .answers = {"25"},
         .lineLinks = {{1, -1, true, 0.25}, {2, -1, true, 0.25}, {3, -1, true, 0.25}},
         .questions = 1},
        {.what = "a band upwards takes the same lines", .inputs = {band(3, 1)}, .lineLinks = {{1}, {2}, {3}}},
        {.what = "a band over the total stops at it", .inputs = {band(2, 4)}, .lineLinks = {{2}, {3}}},
        {.what = "a click on an adding amount removes its link", .inputs = {click(2), click(2)}},
        {.what = "with subtract selected the link turns to a subtraction",
         .inputs = {click(2), typed('-'), click(2)},
         .lineLinks = {{2, -1, false, 1.0}}},
        {.what = "a cancelled percentage gives 1.0",
         .inputs = {typed('%'), click(1)},
         .answers = {nullptr},
         .lineLinks = {{1}},
         .questions = 1},
        {.what = "a click on the column line links nothing", .inputs = {click(0)}},
        {.what = "Left from the entire total chooses the last numeric cell",
         .inputs = {key(VK_LEFT)},
         .chosenCell = 2},
        {.what = "Left past the first numeric cell skips the title to the entire total",
         .inputs = {key(VK_LEFT), key(VK_LEFT), key(VK_LEFT)}},
        {.what = "Right from the last numeric cell returns to the entire total",
         .inputs = {key(VK_LEFT), key(VK_RIGHT)}},
        {.what = "Right from the entire total skips the title column",
         .inputs = {key(VK_RIGHT)},
         .chosenCell = 1},
        {.what = "a click on a numeric cell of the total chooses it",
         .inputs = {click(4, kFirstCurrencyX)},
         .chosenCell = 1},
        {.what = "a cell band across both currency columns links both cells to the chosen cell",
         .inputs = {key(VK_LEFT), band(1, 1, kFirstCurrencyX, kSecondCurrencyX)},
         .cellLinks = {{1, 1, true, 1.0}, {1, 2, true, 1.0}},
         .chosenCell = 2},
        {.what = "a cell band over the title column links nothing",
         .inputs = {key(VK_LEFT), band(1, 3, 20, 200)},
         .chosenCell = 2},
        {.what = "a cell band meets a total's columns where its offset draws them",
         .inputs = {key(VK_LEFT), band(4, 4, 560, 570)},
         .cellLinks = {{4, 2, true, 1.0}},
         .chosenCell = 2,
         .withFirstTotal = true},
        {.what = "the keyboard pointer and Space assign the line pointed at",
         .inputs = {key(VK_UP), typed(' ')},
         .lineLinks = {{3}}},
        {.what = "the keyboard pointer in a cell assigns that cell",
         .inputs = {key(VK_LEFT), key(VK_UP), key(VK_UP), typed(' ')},
         .cellLinks = {{2, 2, true, 1.0}},
         .chosenCell = 2},
        {.what = "Up from the first line beeps",
         .inputs = {key(VK_UP), key(VK_UP), key(VK_UP), key(VK_UP), key(VK_UP), typed(' ')},
         .beeps = 1},
        {.what = "Down on the total beeps and says why",
         .inputs = {key(VK_DOWN)},
         .beeps = 1,
         .pane = kOnlyAbove},
        {.what = "a click below the total beeps and says why",
         .inputs = {click(5)},
         .beeps = 1,
         .pane = kOnlyAbove},
        {.what = "Space with no pointer does nothing", .inputs = {typed(' ')}},
        {.what = "Down back onto the total, then Space, changes no link",
         .inputs = {key(VK_UP), key(VK_DOWN), typed(' ')}},
        {.what = "other characters beep", .inputs = {typed('x'), typed(8)}, .beeps = 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignWindow* window = OpenAssign("ASSIGN" + std::to_string(n++), c.withFirstTotal);
        ASSERT_NE(window, nullptr);
        window->BeginAssignTotal();
        ASSERT_EQ(window->GetMode(), DesignWindow::kAssignTotals);
        int asked = 0;
        std::vector<ModalRun::Script> scripts;
        for (const char* answer : c.answers) {
            scripts.push_back(answer_percent(answer, &asked));
        }
        const int beeps = platform::beepCount();
        {
            ModalRun run(scripts);
            for (const Input& input : c.inputs) {
                Run(window, input);
            }
        }
        EXPECT_EQ(LineLinks(window), c.lineLinks);
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(platform::beepCount() - beeps, c.beeps);
        EXPECT_EQ(Pane(0), c.pane);
        EXPECT_EQ(window->IsAssigningToCell(), c.chosenCell >= 0);
        if (c.chosenCell >= 0) {
            EXPECT_EQ(window->GetChosenTotalCell(), c.chosenCell);
            EXPECT_EQ(window->GetCaretPosition(), c.chosenCell);
            EXPECT_EQ(CellLinks(window, c.chosenCell), c.cellLinks);
            EXPECT_EQ(window->GetFrame()->GetTotalToolBar()->Label()->text(), "Assign to total cell");
        } else {
            EXPECT_EQ(window->GetFrame()->GetTotalToolBar()->Label()->text(), "Assign to entire total");
        }
        EXPECT_EQ(window->CurrentLine(), &Total(window));
        window->ExitAssignTotal();
    }
}

// Assign Total shows the tool bar with add pressed, the cross cursor and the prompt; Enter, and the
// tool bar's Close, leave: the bar goes, the arrow comes back and the pane is cleared.
TEST_F(DesignAssign, EnteringAndLeaving) {
    DesignWindow* window = OpenAssign("ENTER");
    ASSERT_NE(window, nullptr);
    DesignFrame* frame = window->GetFrame();
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "Close" : "Enter");
        window->BeginAssignTotal();
        ASSERT_EQ(window->GetMode(), DesignWindow::kAssignTotals);
        TotalToolBar* bar = frame->GetTotalToolBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(frame->GetAddSwitch());
        EXPECT_TRUE(bar->SwitchAction(TotalToolBar::kAddId)->isChecked());
        EXPECT_EQ(window->GetView()->CursorMode(), 1);
        EXPECT_EQ(Pane(0), kPrompt);
        EXPECT_EQ(window->GetAssignPointerLine(), &Total(window));
        if (byClose) {
            QTest::mouseClick(bar->CloseButton(), Qt::LeftButton);
        } else {
            window->OnChar(13);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->GetMode(), DesignWindow::kIdle);
        EXPECT_EQ(frame->GetTotalToolBar(), nullptr);
        EXPECT_EQ(window->GetView()->CursorMode(), 0);
        EXPECT_EQ(Pane(0), "");
        EXPECT_EQ(window->GetAssignPointerLine(), nullptr);
    }
    // Only a total begins the mode.
    MakeCurrent(window, 2);
    window->BeginAssignTotal();
    EXPECT_EQ(window->GetMode(), DesignWindow::kIdle);
    EXPECT_EQ(frame->GetTotalToolBar(), nullptr);
}

// A total inserted below amounts begins the mode; one with only blank lines above does not.
TEST_F(DesignAssign, AnInsertedTotalBeginsTheModeWhenThereIsSomethingToTotal) {
    DesignWindow* window = OpenAssign("INSERTED");
    ASSERT_NE(window, nullptr);
    MakeCurrent(window, m_total + 1);
    window->InsertInstruction(Instr::kTotal);
    EXPECT_EQ(window->CurrentLine()->Kind(), Instr::kTotal);
    EXPECT_EQ(window->GetMode(), DesignWindow::kAssignTotals);
    ASSERT_NE(window->GetFrame()->GetTotalToolBar(), nullptr);
    window->ExitAssignTotal();

    DesignBuilder blanks;
    blanks.Blank().Blank().Blank();
    DesignWindow* other = WriteAndShow(blanks, "BLANKS", 800, 500);
    ASSERT_NE(other, nullptr);
    MakeCurrent(other, 2);
    m_boxes.answer(IDOK);
    other->InsertInstruction(Instr::kTotal);
    EXPECT_EQ(other->CurrentLine()->Kind(), Instr::kTotal);
    EXPECT_EQ(other->GetMode(), DesignWindow::kIdle);
    EXPECT_EQ(other->GetFrame()->GetTotalToolBar(), nullptr);
}

// Backspace and Delete change nothing in the mode: the lines, the current line and the caret (which
// holds the chosen cell) stay, and each beeps.
TEST_F(DesignAssign, BackspaceAndDeleteLeaveTheDesignAlone) {
    DesignWindow* window = OpenAssign("KEEP");
    ASSERT_NE(window, nullptr);
    window->BeginAssignTotal();
    window->OnKeyDown(VK_LEFT, false, false);
    ASSERT_EQ(window->GetCaretPosition(), 2);
    const std::size_t count = window->GetModel()->GetLines().size();
    const int beeps = platform::beepCount();
    window->OnChar(8);
    window->OnKeyDown(VK_DELETE, false, false);
    window->OnKeyDown(VK_UP, false, false);
    window->OnKeyDown(VK_DELETE, false, false);
    EXPECT_EQ(platform::beepCount() - beeps, 3);
    EXPECT_EQ(window->GetModel()->GetLines().size(), count);
    EXPECT_EQ(window->CurrentLine(), &Total(window));
    EXPECT_EQ(window->GetCaretPosition(), 2);
    EXPECT_EQ(window->GetMode(), DesignWindow::kAssignTotals);
    EXPECT_FALSE(window->IsModified());
    window->ExitAssignTotal();
}

// The feedback in the backing image: a whole-line band inverts the lines it spans, a cell band the
// rectangle it spans; after the release nothing of it is left, and the chosen cell is framed.
TEST_F(DesignAssign, TheFeedbackLeavesNoTrace) {
    DesignWindow* window = OpenAssign("TRACE");
    ASSERT_NE(window, nullptr);
    DesignView* view = window->GetView();
    window->BeginAssignTotal();
    view->UpdateWindow();
    const QImage before = view->Image().copy();
    const int top1 = LineAt(window, 1)->GetTop();
    const int top3 = LineAt(window, 3)->GetTop();

    window->OnLButtonDown(kTitleX, Y(window, 1));
    window->OnMouseMove(kTitleX, Y(window, 3), true);
    const QImage during = view->Image();
    // The band's outline is drawn inverted down the left edge of the three lines, not beside the
    // total below them.
    const auto inverted = [](QRgb pixel) { return ~pixel | 0xff000000U; };
    EXPECT_EQ(during.pixel(0, top1 + 2), inverted(before.pixel(0, top1 + 2)));
    EXPECT_EQ(during.pixel(0, top3 + 2), inverted(before.pixel(0, top3 + 2)));
    const int totalTop = LineAt(window, 4)->GetTop();
    EXPECT_EQ(during.pixel(0, totalTop + 3), before.pixel(0, totalTop + 3));
    window->OnMouseMove(kTitleX, Y(window, 1), false); // released elsewhere: nothing is assigned
    EXPECT_EQ(view->Image(), before);
    EXPECT_TRUE(LineLinks(window).empty());

    // A cell band on the view's own mouse: the spanned rectangle only.
    window->OnKeyDown(VK_LEFT, false, false);
    view->UpdateWindow();
    const QImage chosen = view->Image().copy();
    // The chosen cell carries the thick frame: its left edge is drawn black.
    const int cellLeft = view->ToPixels(4500);
    EXPECT_EQ(chosen.pixel(cellLeft, LineAt(window, 4)->GetTop() + 5) & 0xffffffU, 0U);
    QWidget* viewport = view->ScrollArea()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(kFirstCurrencyX, Y(window, 1)));
    QTest::mouseMove(viewport, QPoint(kSecondCurrencyX, Y(window, 1) + 10));
    window->OnMouseMove(kSecondCurrencyX, Y(window, 1) + 10, true);
    const QImage cellBand = view->Image();
    // The rectangle from the press to the mouse (its outline ends a pixel inside the far corner),
    // and nothing left of it.
    const int y1 = Y(window, 1);
    EXPECT_EQ(cellBand.pixel(kFirstCurrencyX, y1 + 5), inverted(chosen.pixel(kFirstCurrencyX, y1 + 5)));
    EXPECT_EQ(cellBand.pixel(kSecondCurrencyX - 2, y1 + 5),
              inverted(chosen.pixel(kSecondCurrencyX - 2, y1 + 5)));
    EXPECT_EQ(cellBand.pixel(kFirstCurrencyX - 20, y1 + 5), chosen.pixel(kFirstCurrencyX - 20, y1 + 5));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(kSecondCurrencyX, Y(window, 1) + 10));
    view->UpdateWindow();
    EXPECT_EQ(CellLinks(window, 2), (std::vector<Link>{{1, 1, true, 1.0}, {1, 2, true, 1.0}}));
    window->ExitAssignTotal();
}

// Whole-line and cell links assigned by bands, one at 25 %, are saved into the contributors' records
// under the total's line number and read back.
TEST_F(DesignAssign, AssignedLinksAreSavedAndReadBack) {
    DesignWindow* window = OpenAssign("ROUND");
    ASSERT_NE(window, nullptr);
    window->BeginAssignTotal();
    int asked = 0;
    {
        ModalRun run(std::vector<ModalRun::Script>{answer_percent("25", &asked)});
        Run(window, click(1));
        Run(window, typed('%'));
        Run(window, typed('-'));
        Run(window, click(2));
        Run(window, typed('%'));
        Run(window, typed('+'));
        Run(window, key(VK_LEFT));
        Run(window, band(3, 3, kFirstCurrencyX, kFirstCurrencyX));
    }
    EXPECT_EQ(asked, 1);
    window->ExitAssignTotal();
    ASSERT_EQ(window->WriteDesign("ROUND2"), 0);

    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("ROUND2", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    using Ids = std::vector<std::string>;
    const auto& a = static_cast<const IOAmountInstrClass&>(*back->m_body[1]);
    const auto& b = static_cast<const IOAmountInstrClass&>(*back->m_body[2]);
    const auto& c = static_cast<const IOAmountInstrClass&>(*back->m_body[3]);
    EXPECT_EQ(TotalIdTexts(a.m_totalIDs), (Ids{"4,0,0,1.000000"}));
    EXPECT_EQ(TotalIdTexts(b.m_totalIDs), (Ids{"4,0,1,0.250000"}));
    EXPECT_TRUE(TotalIdTexts(c.m_totalIDs).empty());
    ASSERT_EQ(c.m_amountCells.size(), 3U);
    EXPECT_EQ(TotalIdTexts(c.m_amountCells[1]->m_totalIDs), (Ids{"4,2,0,1.000000"}));
    EXPECT_TRUE(TotalIdTexts(c.m_amountCells[2]->m_totalIDs).empty());
}

} // namespace
