// Inserting lines of each kind, clearing and deleting the selection, and the instruction clipboard:
// the lines that result, the bookkeeping of governing column lines and total links, the questions
// asked, and what a pasted design writes.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>

#include "editor/acct_range_grid.h"
#include "editor/amount_dlg.h"
#include "editor/amount_instr.h"
#include "editor/best_fit_list_box.h"
#include "editor/blank_instr.h"
#include "editor/column_field_dlg.h"
#include "editor/column_instr.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"
#include "model/io_amount_instr_class.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "model/io_total_instr_class.h"
#include "platform/core/message_box.h"
#include "platform/core/plugin_registry.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/grid_typing.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::CellContributions;
using testsupport::ChunkSpec;
using testsupport::ColumnSpec;
using testsupport::Contribution;
using testsupport::DesignBuilder;
using testsupport::ModalRun;

using Clipboard = std::vector<std::unique_ptr<Instr>>;

constexpr int kText = Instr::kText;
constexpr int kImage = Instr::kImage;
constexpr int kAmount = Instr::kAmount;
constexpr int kColumn = Instr::kColumn;
constexpr int kTotal = Instr::kTotal;
constexpr int kPage = Instr::kPage;
constexpr int kBlank = Instr::kBlank;

constexpr unsigned kClearStyle = MB_YESNO | MB_DEFBUTTON2 | MB_ICONINFORMATION;
constexpr unsigned kDeleteStyle = MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION;

const std::vector<ColumnSpec> kTwoColumns = {{"ATITLE", 0, 2000}, {"ACRBAL", 2500, 1000}};
const std::vector<ColumnSpec> kThreeColumns = {
    {"ATITLE", 0, 2000}, {"ACRBAL", 2500, 1000}, {"ACRBUD", 4000, 1000}};

// A company with accounts for the amount dialog; the GL module is loaded for the column chooser.
class DesignInsertTest : public editortest::EditorTest {
protected:
    DesignInsertTest() {
        testsupport::LedgerBuilder builder(m_company.folder());
        builder.Key({0, 0, 0}, 4).Company(1);
        builder.Account("", "", "", "1000", "", "Cash", 1).Account("", "", "", "4000", "", "Sales", 7);
        builder.Build();
        EXPECT_NE(platform::xdll_load_module("LEDGCORE"), 0);
    }
    ~DesignInsertTest() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
        platform::xdll_unregister_module("LEDGCORE");
    }

    DesignWindow* Show(DesignBuilder& design, const std::string& name = "LINES") {
        return WriteAndShow(design, name, 900, 600);
    }
    static DesignModel::Lines::iterator It(DesignWindow* window, int index) {
        auto it = window->GetModel()->GetLines().begin();
        std::advance(it, index);
        return it;
    }
    static void Select(DesignWindow* window, int current, int anchor) {
        window->SetCurrentLine(It(window, current), It(window, anchor));
        window->SetCaretPosition(0);
    }
    static void Select(DesignWindow* window, int current) { Select(window, current, current); }
    static int Count(DesignWindow* window) { return static_cast<int>(window->GetModel()->GetLines().size()); }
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
    static int CurrentIndex(DesignWindow* window) { return Index(window, window->CurrentLine()); }
    static std::vector<int> Kinds(DesignWindow* window) {
        std::vector<int> kinds;
        for (const auto& line : window->GetModel()->GetLines()) {
            kinds.push_back(line->Kind());
        }
        return kinds;
    }
    static TotalInstr* TotalAt(DesignWindow* window, int index) {
        return dynamic_cast<TotalInstr*>(LineAt(window, index));
    }
    static AmountInstr* AmountAt(DesignWindow* window, int index) {
        return dynamic_cast<AmountInstr*>(LineAt(window, index));
    }
    // The indexes of the lines a total links as whole lines, in link order (-1 for a line elsewhere).
    static std::vector<int> LineLinks(DesignWindow* window, const TotalInstr* total) {
        std::vector<int> at;
        for (const TotalLineLink& link : total->LineLinks()) {
            at.push_back(Index(window, link.contributor));
        }
        return at;
    }
    // The index and cell of every link into cell `cell` of a total.
    static std::vector<std::pair<int, int>> CellLinks(DesignWindow* window, const TotalInstr* total,
                                                      int cell) {
        std::vector<std::pair<int, int>> at;
        for (const TotalCellLink& link : total->CellLinks(cell)) {
            at.emplace_back(Index(window, link.contributor), link.contributorCell);
        }
        return at;
    }
    static const Instr* Governing(const Instr* line) {
        if (const auto* amount = dynamic_cast<const AmountInstr*>(line)) {
            return amount->GoverningColumn();
        }
        if (const auto* total = dynamic_cast<const TotalInstr*>(line)) {
            return total->GoverningColumn();
        }
        return nullptr;
    }
    static void Click(kvDialog& d, int id) {
        auto* button = d.GetDlgItemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // Types a range into the first row of the amount dialog's grid.
    static void EnterRange(kvDialog& d, const std::string& from, const std::string& to) {
        zereStringMemDataSource* source = static_cast<AmountDlg&>(d).Grid()->DataSource();
        for (const auto& [column, text] :
             {std::pair{AcctRangeGrid::kFrom, from}, std::pair{AcctRangeGrid::kTo, to}}) {
            testsupport::type_into_cell(*source, 0, column, text);
        }
    }

    // A design whose line 6 totals lines 1, 3 and 4 (line 4 also into cell 1 from its cell 1), with
    // text and blank lines between: the column line, amounts, a text line, a blank, the total and the
    // closing line.
    static DesignBuilder Totalled() {
        DesignBuilder design;
        design.Column(kTwoColumns)
            .Amount({{6}}, {{}, {}}, "One")
            .Text({ChunkSpec::Head(), ChunkSpec::Literal("Between")})
            .Amount({{6}}, {{}, {}}, "Three")
            .Amount({{6, 0, 1}}, {{}, {{6, 1}}}, "Four")
            .Blank()
            .Total({}, {{}, {}}, "Six")
            .Blank();
        return design;
    }
};

// --- Inserting ---------------------------------------------------------------------------------

// Blank, Page Break and Total lines go above the current line, which they replace as current line
// with the caret at their last position. A total with no amount or total line above it says so and
// stays, and the window stays idle; one with an amount above takes the column line above as its own.
TEST_F(DesignInsertTest, InsertedLinesGoAboveTheCurrentLine) {
    struct Case {
        const char* what;
        int kind;
        bool amountAbove;
        std::vector<int> kinds;
        const char* message;
    };
    const Case cases[] = {
        {"blank", kBlank, false, {kColumn, kBlank, kText, kBlank}, nullptr},
        {"page break", kPage, false, {kColumn, kPage, kText, kBlank}, nullptr},
        {"total without lines to total",
         kTotal,
         false,
         {kColumn, kTotal, kText, kBlank},
         "No instructions available to include in total."},
        {"total below an amount", kTotal, true, {kColumn, kAmount, kTotal, kText, kBlank}, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignBuilder design;
        design.Column(kTwoColumns);
        if (c.amountAbove) {
            design.Amount({}, {{}, {}});
        }
        design.Text({ChunkSpec::Head(), ChunkSpec::Literal("Below")}).Blank();
        DesignWindow* window = Show(design, "INSERT" + std::to_string(n++));
        ASSERT_NE(window, nullptr);
        const int at = c.amountAbove ? 2 : 1;
        Select(window, at);
        Instr* former = LineAt(window, at);
        const std::size_t boxes = m_boxes.asked().size();
        if (c.message != nullptr) {
            m_boxes.answer(IDOK);
        }
        window->InsertInstruction(c.kind);

        EXPECT_EQ(Kinds(window), c.kinds);
        EXPECT_EQ(CurrentIndex(window), at);
        EXPECT_EQ(window->GetAnchor(), window->GetCurrent());
        EXPECT_EQ(LineAt(window, at + 1), former);
        EXPECT_EQ(window->GetLineNumber(), at + 1);
        EXPECT_EQ(window->GetCaretPosition(), window->CurrentLine()->LastPosition());
        EXPECT_EQ(Pane(editortest::kLinePane),
                  std::to_string(at + 1) + " " + window->CurrentLine()->TypeWord());
        EXPECT_TRUE(window->IsModified());
        // A total with something above it to total begins assign-totals mode.
        const bool assigning = c.kind == kTotal && c.amountAbove;
        EXPECT_EQ(window->GetMode(), assigning ? DesignWindow::kAssignTotals : DesignWindow::kIdle);
        if (assigning) {
            window->ExitAssignTotal();
        }
        if (c.message != nullptr) {
            ASSERT_EQ(m_boxes.asked().size(), boxes + 1);
            EXPECT_EQ(m_boxes.lastText(), c.message);
            EXPECT_EQ(m_boxes.asked().back().style, MB_OK | MB_ICONINFORMATION);
        } else {
            EXPECT_EQ(m_boxes.asked().size(), boxes);
        }
        if (c.kind == kTotal) {
            const TotalInstr* total = TotalAt(window, at);
            ASSERT_NE(total, nullptr);
            ASSERT_NE(total->Record(), nullptr);
            EXPECT_EQ(Governing(total), LineAt(window, 0));
            EXPECT_EQ(total->SlotCount(), 2);
        }
        window->SetModifiedFlag(false);
        Close(window);
    }
}

// An image, amount or column insertion whose dialog does not end with OK leaves the design as it was,
// with the former current line current again.
TEST_F(DesignInsertTest, ACancelledInsertionLeavesNoLine) {
    struct Case {
        const char* what;
        int kind;
        ModalRun::Script script;
    };
    const Case cases[] = {
        {"image", kImage, [](kvDialog& d) { d.OnCancel(); }},
        {"amount", kAmount, [](kvDialog& d) { Click(d, AmountDlg::kIdClose); }},
        {"column", kColumn, [](kvDialog& d) { d.OnCancel(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignBuilder design;
        design.Column(kTwoColumns).Amount({}, {{}, {}}).Blank();
        DesignWindow* window = Show(design, "CANCEL" + std::to_string(n++));
        ASSERT_NE(window, nullptr);
        Select(window, 1);
        Instr* former = LineAt(window, 1);
        {
            ModalRun run(c.script);
            window->InsertInstruction(c.kind);
            EXPECT_EQ(run.runs(), 1);
        }
        EXPECT_EQ(Kinds(window), (std::vector<int>{kColumn, kAmount, kBlank}));
        EXPECT_EQ(window->CurrentLine(), former);
        EXPECT_EQ(window->GetLineNumber(), 2);
        EXPECT_FALSE(window->IsModified());
        EXPECT_EQ(Governing(former), LineAt(window, 0));
        Close(window);
    }
}

// An image line whose options end with OK stays above the former current line, with the caret at
// its end, and is a change of the design even with its options left as they came.
TEST_F(DesignInsertTest, AnImageLineKeptByItsOptionsMarksTheDesignModified) {
    DesignBuilder design;
    design.Text({ChunkSpec::Head(), ChunkSpec::Literal("Below")}).Blank();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Select(window, 0);
    {
        ModalRun run([](kvDialog& d) { d.OnOK(); });
        window->InsertInstruction(kImage);
        EXPECT_EQ(run.runs(), 1);
    }
    EXPECT_EQ(Kinds(window), (std::vector<int>{kImage, kText, kBlank}));
    EXPECT_EQ(CurrentIndex(window), 0);
    EXPECT_EQ(window->GetCaretPosition(), window->CurrentLine()->LastPosition());
    EXPECT_TRUE(window->IsModified());
    window->SetModifiedFlag(false);
}

// Two amounts saved in the amount dialog stand above the former current line in the order saved.
// Closed after the saves, the former line is current again; closed with a save, the last saved line.
// Either way the line number is the current line's place.
TEST_F(DesignInsertTest, AmountsSavedInTheDialogStandAboveTheFormerCurrentLine) {
    for (const bool saveOnClose : {false, true}) {
        SCOPED_TRACE(saveOnClose ? "the close saves the second" : "both saved, then closed");
        DesignBuilder design;
        design.Column(kTwoColumns).Text({ChunkSpec::Head(), ChunkSpec::Literal("Below")}).Blank();
        DesignWindow* window = Show(design, saveOnClose ? "AMOUNTS1" : "AMOUNTS2");
        ASSERT_NE(window, nullptr);
        Select(window, 1);
        Instr* former = LineAt(window, 1);
        if (saveOnClose) {
            m_boxes.answer(IDYES);
        }
        {
            ModalRun run([&](kvDialog& d) {
                for (const char* title : {"First", "Second"}) {
                    EnterRange(d, "1000", "4000");
                    d.SetDlgItemText(AmountDlg::kIdTitle, title);
                    if (saveOnClose && std::string(title) == "Second") {
                        break;
                    }
                    Click(d, AmountDlg::kIdSave);
                }
                Click(d, AmountDlg::kIdClose);
            });
            window->InsertInstruction(kAmount);
        }
        ASSERT_EQ(Kinds(window), (std::vector<int>{kColumn, kAmount, kAmount, kText, kBlank}));
        EXPECT_EQ(AmountAt(window, 1)->Record()->GetSummarizationTitle(), "First");
        EXPECT_EQ(AmountAt(window, 2)->Record()->GetSummarizationTitle(), "Second");
        EXPECT_EQ(LineAt(window, 3), former);
        const int current = saveOnClose ? 2 : 3;
        EXPECT_EQ(CurrentIndex(window), current);
        EXPECT_EQ(window->GetLineNumber(), current + 1);
        EXPECT_EQ(window->GetAnchor(), window->GetCurrent());
        EXPECT_TRUE(window->IsModified());
        window->SetModifiedFlag(false);
        Close(window);
    }
}

// A column line inserted above amount and total lines becomes their governing column line: their
// cells follow its columns. The line below the next column line keeps its own.
TEST_F(DesignInsertTest, AnInsertedColumnLineGovernsTheLinesBelowIt) {
    DesignBuilder design;
    design.Column(kTwoColumns)
        .Amount({}, {{}, {}})
        .Total({}, {{}, {}})
        .Column(kThreeColumns)
        .Amount({}, {{}, {}, {}})
        .Blank();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Select(window, 1);
    {
        ModalRun run([&](kvDialog& d) {
            auto& chooser = dynamic_cast<ColumnFieldDlg&>(d);
            for (int i = 0; i < 4; ++i) {
                chooser.List()->SetCurSel(i);
                Click(d, ColumnFieldDlg::kIdAdd);
            }
            d.OnOK();
        });
        window->InsertInstruction(kColumn);
    }
    ASSERT_EQ(Kinds(window), (std::vector<int>{kColumn, kColumn, kAmount, kTotal, kColumn, kAmount, kBlank}));
    const auto* inserted = dynamic_cast<const ColumnInstr*>(LineAt(window, 1));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->ColumnCount(), 4);
    EXPECT_EQ(window->CurrentLine(), inserted);
    EXPECT_EQ(Governing(LineAt(window, 2)), inserted);
    EXPECT_EQ(Governing(LineAt(window, 3)), inserted);
    EXPECT_EQ(AmountAt(window, 2)->SlotCount(), 4);
    EXPECT_EQ(TotalAt(window, 3)->SlotCount(), 4);
    EXPECT_EQ(Governing(LineAt(window, 5)), LineAt(window, 4));
    EXPECT_TRUE(window->IsModified());
    window->SetModifiedFlag(false);
}

// A field chosen for a text line goes in at its caret; a blank line becomes a text line holding it
// in the same place; on the closing line the new text line goes above it. Other kinds take nothing.
TEST_F(DesignInsertTest, AChosenTextFieldGoesIntoTheCurrentLine) {
    struct Case {
        const char* what;
        int at;
        std::vector<int> kinds;
        int textAt;
    };
    const Case cases[] = {
        {"text line", 0, {kText, kBlank, kPage, kBlank}, 0},
        {"blank line", 1, {kText, kText, kPage, kBlank}, 1},
        {"page break", 2, {kText, kBlank, kPage, kBlank}, -1},
        {"closing line", 3, {kText, kBlank, kPage, kText, kBlank}, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignBuilder design;
        design.Text({ChunkSpec::Head(), ChunkSpec::Literal("Name ")}).Blank().Page().Blank();
        DesignWindow* window = Show(design, "FIELD" + std::to_string(n++));
        ASSERT_NE(window, nullptr);
        Select(window, c.at);
        auto field = std::make_unique<IOTextChunkClass>();
        field->SetTextChunkType(IOTextChunkClass::TextField);
        field->SetTextFieldID(100);
        window->InsertChosenField(std::move(field));
        EXPECT_EQ(Kinds(window), c.kinds);
        if (c.textAt >= 0) {
            const auto* text = dynamic_cast<const TextInstr*>(LineAt(window, c.textAt));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(window->CurrentLine(), text);
            window->GetModel()->FlushToStmtDes();
            const auto& record = dynamic_cast<const IOTextInstrClass&>(*text->GetIOInstr());
            int fields = 0;
            for (const auto& chunk : record.m_textChunks) {
                fields += chunk->IsTextField() && chunk->GetTextFieldID() == 100 ? 1 : 0;
            }
            EXPECT_EQ(fields, 1);
            EXPECT_TRUE(window->IsModified());
        } else {
            EXPECT_FALSE(window->IsModified());
        }
        window->SetModifiedFlag(false);
        Close(window);
    }
}

// --- Clearing and deleting ---------------------------------------------------------------------

// The questions for one line of each kind (with its type word) and for several lines; No changes
// nothing.
TEST_F(DesignInsertTest, TheQuestionsNameTheKindAndNoChangesNothing) {
    DesignBuilder design;
    design.Text({ChunkSpec::Head(), ChunkSpec::Literal("Title")})
        .Image()
        .Column(kTwoColumns)
        .Amount({{4}}, {{}, {}})
        .Total({}, {{}, {}})
        .Page()
        .Blank()
        .Blank();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    const std::vector<int> kinds = Kinds(window);
    struct Case {
        int current;
        int anchor;
        const char* clear;
        const char* erase;
    };
    const Case cases[] = {
        {0, 0, "Are you sure you want to clear this text instruction?",
         "Are you sure you want to delete this text instruction?"},
        {1, 1, "Are you sure you want to clear this image instruction?",
         "Are you sure you want to delete this image instruction?"},
        {2, 2, "Are you sure you want to clear this column instruction?",
         "Are you sure you want to delete this column instruction?"},
        {3, 3, "Are you sure you want to clear this amount instruction?",
         "Are you sure you want to delete this amount instruction?"},
        {4, 4, "Are you sure you want to clear this total instruction?",
         "Are you sure you want to delete this total instruction?"},
        {5, 5, "Are you sure you want to clear this page break instruction?",
         "Are you sure you want to delete this page break instruction?"},
        {6, 6, "Are you sure you want to clear this instruction?",
         "Are you sure you want to delete this instruction?"},
        {1, 4, "Are you sure you want to clear these instructions?",
         "Are you sure you want to delete these instructions?"},
        {5, 2, "Are you sure you want to clear these instructions?",
         "Are you sure you want to delete these instructions?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " to " << c.anchor);
        Select(window, c.current, c.anchor);
        m_boxes.answer(IDNO).answer(IDNO);
        window->ClearSelection();
        ASSERT_FALSE(m_boxes.asked().empty());
        EXPECT_EQ(m_boxes.lastText(), c.clear);
        EXPECT_EQ(m_boxes.asked().back().style, kClearStyle);
        window->DeleteSelection();
        EXPECT_EQ(m_boxes.lastText(), c.erase);
        EXPECT_EQ(m_boxes.asked().back().style, kDeleteStyle);
        EXPECT_EQ(Kinds(window), kinds);
        EXPECT_EQ(LineLinks(window, TotalAt(window, 4)), std::vector<int>{3});
        EXPECT_FALSE(window->IsModified());
    }
}

// Three cleared lines become three blank lines in their places; the total below them forgets them,
// whole lines and cells, and keeps the line it totals above them.
TEST_F(DesignInsertTest, ClearingLeavesBlankLinesAndTheTotalForgetsThem) {
    DesignBuilder design = Totalled();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Instr* total = LineAt(window, 6);
    Select(window, 4, 2);
    m_boxes.answer(IDYES);
    window->ClearSelection();
    EXPECT_EQ(Kinds(window),
              (std::vector<int>{kColumn, kAmount, kBlank, kBlank, kBlank, kBlank, kTotal, kBlank}));
    EXPECT_EQ(LineAt(window, 6), total);
    EXPECT_EQ(LineLinks(window, TotalAt(window, 6)), std::vector<int>{1});
    EXPECT_TRUE(CellLinks(window, TotalAt(window, 6), 1).empty());
    EXPECT_EQ(CurrentIndex(window), 4);
    EXPECT_EQ(window->GetAnchor(), window->GetCurrent());
    EXPECT_EQ(window->GetLineNumber(), 5);
    EXPECT_TRUE(window->IsModified());
    // The tops follow the new heights from the upper end down.
    for (int i = 1; i < Count(window); ++i) {
        EXPECT_EQ(LineAt(window, i)->GetTop(),
                  LineAt(window, i - 1)->GetTop() + LineAt(window, i - 1)->Height(*window))
            << i;
    }
    window->SetModifiedFlag(false);
}

// A deleted selection that reaches the closing line takes every line above it and keeps the closing
// line; a single delete there beeps; a cut of the closing line alone copies it, deletes nothing and
// marks the design modified.
TEST_F(DesignInsertTest, TheClosingLineIsNeverDeleted) {
    DesignBuilder design = Totalled();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Instr* closing = LineAt(window, 7);

    Select(window, 7);
    const int beeps = platform::beepCount();
    window->DeleteSelection();
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(m_boxes.asked().empty());
    EXPECT_EQ(Count(window), 8);

    Clipboard clipboard;
    window->CutSelection(clipboard);
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0]->Kind(), kBlank);
    EXPECT_EQ(Count(window), 8);
    EXPECT_TRUE(window->IsModified());

    Select(window, 7, 2);
    m_boxes.answer(IDYES);
    window->DeleteSelection();
    EXPECT_EQ(m_boxes.lastText(), "Are you sure you want to delete these instructions?");
    EXPECT_EQ(Kinds(window), (std::vector<int>{kColumn, kAmount, kBlank}));
    EXPECT_EQ(LineAt(window, 2), closing);
    EXPECT_EQ(window->CurrentLine(), closing);
    EXPECT_EQ(window->GetLineNumber(), 3);
    window->SetModifiedFlag(false);
}

// A deleted column line leaves the amount and total lines it governed to the column line above it,
// their cells following that line's columns; the lines below the next column line keep theirs. The
// deleted total's contributor stays, and a deleted amount leaves the total below it.
TEST_F(DesignInsertTest, DeletingLinesKeepsTheBookkeeping) {
    DesignBuilder design;
    design.Column(kTwoColumns)
        .Amount({{5}}, {{}, {}})
        .Column(kThreeColumns)
        .Amount({{5}}, {{}, {}, {}})
        .Text({ChunkSpec::Head(), ChunkSpec::Literal("Between")})
        .Total({}, {{}, {}, {}})
        .Column(kThreeColumns)
        .Amount({}, {{}, {}, {}})
        .Blank();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Instr* amount = LineAt(window, 3);
    Instr* total = LineAt(window, 5);
    Select(window, 2);
    m_boxes.answer(IDYES);
    window->DeleteSelection();
    ASSERT_EQ(Kinds(window),
              (std::vector<int>{kColumn, kAmount, kAmount, kText, kTotal, kColumn, kAmount, kBlank}));
    EXPECT_EQ(window->CurrentLine(), amount);
    EXPECT_EQ(window->GetLineNumber(), 3);
    EXPECT_EQ(Governing(amount), LineAt(window, 0));
    EXPECT_EQ(Governing(total), LineAt(window, 0));
    EXPECT_EQ(AmountAt(window, 2)->SlotCount(), 2);
    EXPECT_EQ(TotalAt(window, 4)->SlotCount(), 2);
    EXPECT_EQ(Governing(LineAt(window, 6)), LineAt(window, 5));
    EXPECT_EQ(LineLinks(window, TotalAt(window, 4)), (std::vector<int>{1, 2}));

    m_boxes.answer(IDYES);
    window->DeleteSelection();
    EXPECT_EQ(m_boxes.lastText(), "Are you sure you want to delete this amount instruction?");
    EXPECT_EQ(LineLinks(window, TotalAt(window, 3)), std::vector<int>{1});
    EXPECT_EQ(CurrentIndex(window), 2);
    EXPECT_EQ(window->CurrentLine()->Kind(), kText);
    window->SetModifiedFlag(false);
}

// --- The clipboard -------------------------------------------------------------------------------

// Lines 3 to 6 copied, where line 6 totals lines 1, 3 and 4: the total pasted above the closing line
// links to the pasted copies of lines 3 and 4 only, a whole line and a cell link alike, and the
// original total keeps its links. The clipboard's own copies hold no governing column line.
TEST_F(DesignInsertTest, APastedTotalLinksToThePastedCopiesOfItsContributorsOnly) {
    DesignBuilder design = Totalled();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Select(window, 6, 3);
    Clipboard clipboard;
    window->CopySelection(clipboard);
    ASSERT_EQ(clipboard.size(), 4u);
    EXPECT_FALSE(window->IsModified());
    for (const auto& copy : clipboard) {
        EXPECT_EQ(Governing(copy.get()), nullptr);
    }
    EXPECT_EQ(dynamic_cast<AmountInstr&>(*clipboard[0]).SlotCount(), 2) << "the cells stay with the copy";

    Select(window, 7);
    window->Paste(clipboard);
    ASSERT_EQ(Kinds(window), (std::vector<int>{kColumn, kAmount, kText, kAmount, kAmount, kBlank, kTotal,
                                               kAmount, kAmount, kBlank, kTotal, kBlank}));
    EXPECT_EQ(LineLinks(window, TotalAt(window, 10)), (std::vector<int>{7, 8}));
    EXPECT_EQ(CellLinks(window, TotalAt(window, 10), 1), (std::vector<std::pair<int, int>>{{8, 1}}));
    EXPECT_EQ(LineLinks(window, TotalAt(window, 6)), (std::vector<int>{1, 3, 4}));
    for (int i : {7, 8, 10}) {
        EXPECT_EQ(Governing(LineAt(window, i)), LineAt(window, 0)) << i;
    }
    EXPECT_EQ(CurrentIndex(window), 11);
    EXPECT_EQ(window->GetLineNumber(), 12);
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(clipboard.size(), 4u);
    window->SetModifiedFlag(false);
}

// Two totals copied with their contributors, the second totalling the first: both pasted totals keep
// every link, to the pasted lines. The same clipboard pasted again gives a second, independent set.
TEST_F(DesignInsertTest, CopiedTotalsKeepTheirLinksAmongTheCopies) {
    DesignBuilder design;
    design.Column(kTwoColumns)
        .Amount({{3}}, {{}, {}}, "A1")
        .Amount({{3}}, {{}, {{3, 1}}}, "A2")
        .Total({{5}}, {{}, {{5, 1}}}, "T1")
        .Amount({{5, 0, 1}}, {{}, {}}, "A3")
        .Total({}, {{}, {}}, "T2")
        .Blank();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Select(window, 1, 5);
    Clipboard clipboard;
    window->CopySelection(clipboard);
    ASSERT_EQ(clipboard.size(), 5u);

    for (int paste = 0; paste < 2; ++paste) {
        SCOPED_TRACE(paste);
        Select(window, Count(window) - 1);
        window->Paste(clipboard);
    }
    ASSERT_EQ(Count(window), 17);
    for (const int first : {6, 11}) {
        SCOPED_TRACE(first);
        EXPECT_EQ(LineLinks(window, TotalAt(window, first + 2)), (std::vector<int>{first, first + 1}));
        EXPECT_EQ(CellLinks(window, TotalAt(window, first + 2), 1),
                  (std::vector<std::pair<int, int>>{{first + 1, 1}}));
        EXPECT_EQ(LineLinks(window, TotalAt(window, first + 4)), (std::vector<int>{first + 2, first + 3}));
        EXPECT_EQ(CellLinks(window, TotalAt(window, first + 4), 1),
                  (std::vector<std::pair<int, int>>{{first + 2, 1}}));
        bool add = true;
        double percent = 0;
        ASSERT_TRUE(TotalAt(window, first + 4)->IsLineContributor(LineAt(window, first + 3), add, percent));
        EXPECT_FALSE(add);
    }
    EXPECT_NE(LineAt(window, 6), LineAt(window, 11));
    EXPECT_EQ(LineLinks(window, TotalAt(window, 5)), (std::vector<int>{3, 4}));
    window->SetModifiedFlag(false);
}

// A column line pasted above amount lines governs them and the total after them: their cells follow
// its columns. The pasted amount after the pasted column line is bound to it as well.
TEST_F(DesignInsertTest, APastedColumnLineGovernsTheLinesBelowIt) {
    DesignBuilder source;
    source.Column(kThreeColumns).Amount({}, {{}, {}, {}}).Blank();
    DesignWindow* from = Show(source, "SOURCE");
    ASSERT_NE(from, nullptr);
    Select(from, 0, 1);
    Clipboard clipboard;
    from->CopySelection(clipboard);

    DesignBuilder design;
    design.Column(kTwoColumns).Amount({}, {{}, {}}).Amount({}, {{}, {}}).Total({}, {{}, {}}).Blank();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Select(window, 2, 1);
    window->Paste(clipboard);
    ASSERT_EQ(Kinds(window), (std::vector<int>{kColumn, kColumn, kAmount, kAmount, kAmount, kTotal, kBlank}));
    const Instr* pasted = LineAt(window, 1);
    for (int i = 2; i <= 5; ++i) {
        EXPECT_EQ(Governing(LineAt(window, i)), pasted) << i;
    }
    EXPECT_EQ(AmountAt(window, 3)->SlotCount(), 3);
    EXPECT_EQ(AmountAt(window, 4)->SlotCount(), 3);
    EXPECT_EQ(TotalAt(window, 5)->SlotCount(), 3);
    EXPECT_EQ(CurrentIndex(window), 3);
    EXPECT_EQ(window->GetAnchor(), window->GetCurrent());
    window->SetModifiedFlag(false);
}

// A header takes the text, image and blank lines of the clipboard and leaves the amount, column,
// page-break and total lines out, saying so once, after the others are in.
TEST_F(DesignInsertTest, AHeaderTakesTextImageAndBlankLinesOnly) {
    DesignBuilder design;
    design.Text({ChunkSpec::Head(), ChunkSpec::Literal("Title")})
        .Column(kTwoColumns)
        .Amount({{4}}, {{}, {}})
        .Image()
        .Total({}, {{}, {}})
        .Page()
        .Blank()
        .Blank();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Select(window, 0, 6);
    Clipboard clipboard;
    window->CopySelection(clipboard);
    ASSERT_EQ(clipboard.size(), 7u);

    window->OpenHeader();
    HeaderFooterWindow* header = window->GetHeaderWindow();
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(Kinds(header), (std::vector<int>{kBlank, kBlank}));
    Select(header, 0);
    const std::size_t boxes = m_boxes.asked().size();
    m_boxes.answer(IDOK);
    header->Paste(clipboard);
    EXPECT_EQ(Kinds(header), (std::vector<int>{kText, kImage, kBlank, kBlank, kBlank}));
    ASSERT_EQ(m_boxes.asked().size(), boxes + 1);
    EXPECT_EQ(m_boxes.lastText(), "Only text and blank instructions can be pasted into a header or footer.");
    EXPECT_EQ(m_boxes.asked().back().style, MB_OK | MB_ICONINFORMATION);
    EXPECT_TRUE(window->IsModified());
    window->SetModifiedFlag(false);
}

// Copies of one design's lines, pasted into a second design after the first window closed, are whole
// lines of the second: saved and read back, the pasted amounts hold the pasted total's line number.
TEST_F(DesignInsertTest, TheClipboardOutlivesItsWindowAndThePasteIsSaved) {
    Clipboard clipboard;
    {
        DesignBuilder source = Totalled();
        DesignWindow* from = Show(source, "SOURCE");
        ASSERT_NE(from, nullptr);
        Select(from, 3, 6);
        from->CopySelection(clipboard);
        Close(from);
    }
    DesignBuilder design;
    design.Text({ChunkSpec::Head(), ChunkSpec::Literal("Top")}).Column(kThreeColumns).Blank();
    DesignWindow* window = Show(design, "TARGET");
    ASSERT_NE(window, nullptr);
    Select(window, 2);
    window->Paste(clipboard);
    ASSERT_EQ(Kinds(window), (std::vector<int>{kText, kColumn, kAmount, kAmount, kBlank, kTotal, kBlank}));
    EXPECT_EQ(AmountAt(window, 2)->SlotCount(), 3);
    ASSERT_EQ(window->WriteDesign("TARGET"), 0);
    Close(window);

    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("TARGET", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_body.size(), 7u);
    const auto& three = dynamic_cast<const IOAmountInstrClass&>(*back->m_body[2]);
    const auto& four = dynamic_cast<const IOAmountInstrClass&>(*back->m_body[3]);
    EXPECT_EQ(three.GetSummarizationTitle(), "Three");
    ASSERT_EQ(three.m_totalIDs.size(), 1u);
    EXPECT_EQ(three.m_totalIDs[0]->GetTotalInstructionID(), 5);
    ASSERT_EQ(four.m_totalIDs.size(), 1u);
    EXPECT_EQ(four.m_totalIDs[0]->GetTotalInstructionID(), 5);
    EXPECT_EQ(four.m_totalIDs[0]->GetSubtractFromTotalFlag(), 1);
    ASSERT_EQ(four.m_amountCells.size(), 3u);
    ASSERT_EQ(four.m_amountCells[1]->m_totalIDs.size(), 1u);
    EXPECT_EQ(four.m_amountCells[1]->m_totalIDs[0]->GetTotalInstructionID(), 5);
    EXPECT_EQ(four.m_amountCells[1]->m_totalIDs[0]->GetTotalCellID(), 1);
}

// Outside the idle mode Cut and Paste beep and change neither the design nor the clipboard.
TEST_F(DesignInsertTest, CutAndPasteOutsideTheIdleModeBeep) {
    DesignBuilder design = Totalled();
    DesignWindow* window = Show(design);
    ASSERT_NE(window, nullptr);
    Select(window, 1, 2);
    Clipboard clipboard;
    window->CopySelection(clipboard);
    ASSERT_EQ(clipboard.size(), 2u);
    const Instr* copied = clipboard[0].get();
    Select(window, 6);
    window->SetMode(DesignWindow::kAssignTotals);
    const std::vector<int> kinds = Kinds(window);
    const int beeps = platform::beepCount();
    window->CutSelection(clipboard);
    window->Paste(clipboard);
    EXPECT_EQ(platform::beepCount(), beeps + 2);
    EXPECT_EQ(Kinds(window), kinds);
    EXPECT_EQ(CurrentIndex(window), 6);
    ASSERT_EQ(clipboard.size(), 2u);
    EXPECT_EQ(clipboard[0].get(), copied);
    EXPECT_FALSE(window->IsModified());
    window->SetMode(DesignWindow::kIdle);
}

} // namespace
