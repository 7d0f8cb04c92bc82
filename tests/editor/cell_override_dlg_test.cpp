/*
 * Drives the Cell Override dialog as a user would and compares the cells it leaves behind with
 * what is expected. A test builds a design from Standard(), changes its stored records if need be,
 * writes and opens it, and hands RunOverrides a list of scripts. RunOverrides goes through Amount
 * Options, and the scripts are used up in the order in which the nested dialogs open: first the
 * Cell Override dialog, then the choosers or Expression Setup started from it. The scripts check
 * the controls while the dialog runs; afterwards CellOf reads the cells of the open window, and
 * the last test also reads them from a written file.
 */
#include "editor/cell_override_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>

#include "editor/acct_range_grid.h"
#include "editor/amount_dlg.h"
#include "editor/amount_instr.h"
#include "editor/best_fit_list_box.h"
#include "editor/column_field_dlg.h"
#include "editor/expression_dlg.h"
#include "gl/gl_field_tables.h"
#include "model/accumulator.h"
#include "model/accumulator_collection.h"
#include "model/io_amount_cell_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_instr_class.h"
#include "platform/core/plugin_registry.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "platform/ui/kv_combo_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/grid_typing.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::DesignBuilder;
using testsupport::ModalRun;
using Dlg = CellOverrideDlg;
using G = AcctRangeGrid::Column;

// Matched as whole texts by the edge case table, so a change of wording in the dialog has to be
// made here too.
constexpr const char* kNoRange = "There must be at least one overriding account range.";
constexpr const char* kNoField = "Choose a field for the override.";

// Lines of the design every test opens.
constexpr int kSummarizedLine = 1;
// Indexes count from 0 through the body that Standard() builds: the column line is 0, these two
// lines are 1 and 2, and the blank line is 3.
constexpr int kItemizedLine = 2;

// A company with the budget sections of types 1 and 3 only and two accumulators; a design of a
// column line (title, current balance, annual budget), a summarized and an itemized amount line.
// The GL module is loaded for the field chooser's calendar.
class CellOverrideDlgTest : public editortest::EditorTest {
protected:
    // Runs after the constructor of EditorTest, so the company folder already exists. The checks
    // are EXPECT because the ASSERT macros return from the function they stand in, which a
    // constructor does not allow; a failure here is therefore reported, but the test body still
    // runs.
    CellOverrideDlgTest() {
        EXPECT_NE(platform::xdll_load_module("LEDGCORE"), 0);
        testsupport::LedgerBuilder builder(m_company.folder());
        // Leaving out budget type 2 makes a gap between two valid types, which the budget key test
        // uses. In the dialog's type list index 0 is then "Original", type 1, and index 1 is
        // "Revised", type 3.
        builder.Key({0, 0, 0}, 4).Company(1).BudgetType(1, "Original").BudgetType(3, "Revised");
        // These numbers are the ends of the ranges used below: 1000 to 2000 on the summarized
        // line, 4000 on the itemized line and in the cells that get ranges of their own.
        builder.Account("", "", "", "1000", "", "Cash", 1)
            .Account("", "", "", "2000", "", "Bank", 1)
            .Account("", "", "", "4000", "", "Sales", 7);
        builder.Build();
        AccumulatorCollection accums;
        // The order matters, because the scripts pick accumulators by their place in the chooser's
        // list: 0 is "Gross" and 1 is "Net".
        for (const char* name : {"Gross", "Net"}) {
            accums.m_accumulators.push_back(
                std::make_unique<Accumulator>(name, std::string("about ") + name));
        }
        EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    }
    // The windows are closed before the GL module is unregistered, so no design is still open when
    // the module goes. This also cleans up after tests that leave their window open or stop early
    // at a failed ASSERT.
    ~CellOverrideDlgTest() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
        platform::xdll_unregister_module("LEDGCORE");
    }

    static DesignBuilder Standard() {
        DesignBuilder design;
        design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2500, 1000}, {"BAANN", 4000, 1000}});
        // Three empty cell entries match the three columns of the line above. Amount() and
        // AddRange() work on the line added last, so the calls for one line must follow its
        // design.Amount() directly; after Blank() the cast in Amount() would fail.
        design.Amount({}, {{}, {}, {}}, "Summarized");
        Amount(design).SetItemizationFlag(IOAmountInstrClass::Summarize);
        AddRange(design, "1000", "2000");
        design.Amount({}, {{}, {}, {}}, "Itemized");
        Amount(design).SetItemizationFlag(IOAmountInstrClass::Itemize);
        AddRange(design, "4000", "4000");
        design.Blank();
        return design;
    }
    static IOAmountInstrClass& Amount(DesignBuilder& design) {
        // The cast to a reference throws std::bad_cast when the last line is not an amount line,
        // so a wrong order of builder calls shows at once instead of changing another record.
        return dynamic_cast<IOAmountInstrClass&>(design.Last());
    }
    static void AddRange(DesignBuilder& design, const std::string& from, const std::string& to) {
        Amount(design).m_acctRanges.push_back(
            std::make_unique<IOAcctRangeClass>(IOAcctRangeClass::FullAccounts, from, to));
    }
    static IOAmountInstrClass& AmountRecord(DesignBuilder& design, int line) {
        // Reaches a line by its index whatever was added after it, which Amount() cannot do. Tests
        // use it to set stored values before OpenBuilt writes the design; a change made to the
        // builder later would not reach the open window.
        auto it = design.Design().m_body.begin();
        std::advance(it, line);
        return dynamic_cast<IOAmountInstrClass&>(**it);
    }

    DesignWindow* OpenBuilt(DesignBuilder& design, const std::string& name = "CELLS") {
        // The default name is shared by the tests, so a loop that opens several designs closes one
        // window before it builds the next. Callers check the result for null before they use it.
        return WriteAndShow(design, name, 900, 600);
    }
    static AmountInstr* AmountAt(DesignWindow* window, int line) {
        // Gives null when the line is not an amount line. CellOf does not test for that, so it may
        // be called for the two amount lines only.
        return dynamic_cast<AmountInstr*>(LineAt(window, line));
    }
    static IOAmountCellClass& CellOf(DesignWindow* window, int line, int column) {
        // This is the cell of the open window, not the builder's record, so a script can call it
        // while the dialog runs and see whether an edit has been stored yet.
        return *AmountAt(window, line)->SlotCell(column);
    }

    // Opens Amount Options on amount line `line`, presses "Cell o&verrides...", runs `scripts` on the
    // Cell Override dialog and the dialogs opened from it, and closes Amount Options.
    void RunOverrides(DesignWindow* window, int line, std::vector<ModalRun::Script> scripts) {
        // The line is made the current one before Amount Options is created, so that the window's
        // selection and the instruction given to the dialog are the same line.
        auto it = window->GetModel()->GetLines().begin();
        std::advance(it, line);
        window->SetCurrentLine(it, it);
        AmountDlg amounts(window->GetView(), window, AmountAt(window, line));
        // Amount Options is the first dialog to open, so its script must stand before the
        // caller's. The click on the overrides button returns only when the Cell Override dialog
        // has closed; the button text read next therefore shows the state after the overrides were
        // edited, with asterisks if the line has any.
        scripts.insert(scripts.begin(), [this](kvDialog& d) {
            Click(d, AmountDlg::kIdCellOverrides);
            m_overridesText = d.GetDlgItemText(AmountDlg::kIdCellOverrides);
            Click(d, AmountDlg::kIdClose);
        });
        // The scripts must be in place before DoModal, which does not return until Amount Options
        // is closed. They are moved away here, so the vector is not used again.
        ModalRun run(std::move(scripts));
        amounts.DoModal();
        // A script left over means that an expected dialog never opened, for example a chooser
        // whose button was disabled. Without this check such a test could pass without having done
        // its work.
        EXPECT_EQ(run.scriptsLeft(), 0u);
    }

    static Dlg& Cells(kvDialog& d) { return dynamic_cast<Dlg&>(d); }
    static void Click(kvDialog& d, int id) {
        auto* button = d.GetDlgItemAs<QAbstractButton>(id);
        // A failed ASSERT leaves Click only; the calling script goes on with its next step.
        // QAbstractButton::click() does nothing on a disabled button, so clicking one is harmless
        // but also proves nothing.
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    static bool Enabled(kvDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }
    // AcctRangeGrid holds the grid widget it works with, and the state looked at here is that of
    // the inner widget.
    static bool GridEnabled(kvDialog& d) { return Cells(d).Grid()->Grid()->isEnabled(); }
    // Puts the text into the control in one step, without key strokes. Grid cells go through
    // Enter() instead, which types and leaves the cell.
    static void Type(kvDialog& d, int id, const std::string& text) { d.SetDlgItemText(id, text); }
    static kvComboBox& Box(kvDialog& d, int id) { return *d.GetDlgItemAs<kvComboBox>(id); }
    // Clicks a grid cell, types `text` over it and leaves it with Tab.
    static void Enter(kvDialog& d, long row, int column, const std::string& text) {
        testsupport::type_into_cell(*Cells(d).Grid()->DataSource(), row, column, text);
    }
    static void EnterRange(kvDialog& d, long row, const std::string& from, const std::string& to) {
        Enter(d, row, G::kFrom, from);
        Enter(d, row, G::kTo, to);
    }
    // The user picks a column in the column list with the keyboard.
    static void PickColumnByKey(kvDialog& d, Qt::Key key) {
        kvComboBox& box = Box(d, Dlg::kIdColumn);
        box.setFocus();
        // One key press moves the choice by one entry. Qt treats this as the user's pick and
        // signals it as such, which a call of setCurrentIndex does not, so the dialog's handling
        // of a user's choice is what gets tested.
        QTest::keyClick(&box, key);
    }
    // The field chooser's script: the field of `type` at `index` of its list.
    static ModalRun::Script Choose(int typeRadio, int index) {
        // The two values are captured by copy because the script runs long after Choose has
        // returned. The radio button is clicked before the selection is set, since the index
        // counts within the list of that field type.
        return [typeRadio, index](kvDialog& chooser) {
            Click(chooser, typeRadio);
            dynamic_cast<ColumnFieldDlg&>(chooser).List()->SetCurSel(index);
            chooser.OnOK();
        };
    }
    static int BudgetFieldIndex(const std::string& code) {
        // Looks the field up by its code so that the tests need not fix its place in the table.
        // The result is used as an index into the chooser's budget list, which relies on both
        // having the same order. With no match among the first 200 entries it returns -1, which
        // callers reject before they build a script.
        for (int i = 0; i < 200; ++i) {
            if (get_field_name(kAccrualMethod, kBudgetFields, i, false) == code) {
                return i;
            }
        }
        return -1;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.asked()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    std::string m_overridesText;
};

// --- The Part's edge cases ---------------------------------------------------------------------

TEST_F(CellOverrideDlgTest, EdgeCasesAsOneTable) {
    struct Case {
        const char* name;
        int line;
        bool entityComparison;
        std::function<void(IOAmountInstrClass&)> record; // the line as stored
        std::function<void(kvDialog&)> act;              // ends with the dialog still running
        // The texts of the message boxes in the order they appeared. An empty list demands that no
        // box came up at all, so each case also checks for unwanted messages.
        std::vector<std::string> boxes;
    };
    // Sets the flag on the cell of column 2 and adds no ranges, a stored state in which the
    // override is on but the grid has nothing to show.
    const auto rangeOnEmpty = [](IOAmountInstrClass& r) { r.m_amountCells[1]->SetOverrideAcctRange(1); };
    const Case cases[] = {
        {"itemized: the range controls stay disabled",
         kItemizedLine,
         false,
         rangeOnEmpty,
         [](kvDialog& d) {
             // Visits the three columns, with the stored range flag on the middle one. The field
             // override is clicked in each because that makes the dialog refresh its controls,
             // which must not enable the grid by the way. The last click on Next changes nothing,
             // as the button is disabled at the last column. No box is expected, so the flag
             // without ranges does not hold up a move on an itemized line.
             for (int column = 0; column < 3; ++column) {
                 SCOPED_TRACE(column);
                 for (const int id : {Dlg::kIdOverrideRange, Dlg::kIdList, Dlg::kIdDeleteRange}) {
                     EXPECT_FALSE(Enabled(d, id)) << id;
                 }
                 EXPECT_FALSE(GridEnabled(d));
                 Click(d, Dlg::kIdOverrideField);
                 EXPECT_TRUE(Enabled(d, Dlg::kIdChangeField));
                 EXPECT_FALSE(GridEnabled(d)) << "after another change";
                 Click(d, Dlg::kIdNextColumn);
             }
         },
         {}},
        {"summarized: the range controls follow the check",
         kSummarizedLine,
         false,
         nullptr,
         [](kvDialog& d) {
             // The check itself is available on a summarized line from the start; it is the grid
             // that waits for it.
             EXPECT_TRUE(Enabled(d, Dlg::kIdOverrideRange));
             EXPECT_FALSE(GridEnabled(d));
             Click(d, Dlg::kIdOverrideRange);
             EXPECT_TRUE(GridEnabled(d));
             EXPECT_TRUE(Enabled(d, Dlg::kIdList));
             EXPECT_TRUE(Enabled(d, Dlg::kIdDeleteRange));
         },
         {}},
        {"OK with the range override on and an empty grid",
         kSummarizedLine,
         false,
         rangeOnEmpty,
         [](kvDialog& d) {
             // The flag was set on the second cell and the dialog opens on the first, so one move
             // is needed before OK meets the empty grid.
             Click(d, Dlg::kIdNextColumn);
             Click(d, IDOK);
             EXPECT_TRUE(d.IsRunning());
         },
         {kNoRange}},
        {"OK with both checks failing",
         kSummarizedLine,
         false,
         [](IOAmountInstrClass& r) {
             r.m_amountCells[1]->SetOverrideAcctRange(1);
             // Both faults sit in the same cell. Two messages are expected from one click on OK,
             // the range first and then the field, so the first failure does not end the checking.
             r.m_amountCells[1]->SetOverrideColumnField(1); // a GL field override without a field
         },
         [](kvDialog& d) {
             Click(d, Dlg::kIdNextColumn);
             Click(d, IDOK);
             EXPECT_TRUE(d.IsRunning());
         },
         {kNoRange, kNoField}},
        {"column entries",
         kSummarizedLine,
         false,
         nullptr,
         [](kvDialog& d) {
             const kvComboBox& box = Box(d, Dlg::kIdColumn);
             ASSERT_EQ(box.GetCount(), 3);
             // The entries number the columns from 1, while the selection and CurrentColumn()
             // count from 0: "Column 1" is index 0.
             EXPECT_EQ(box.GetLBText(0), "Column 1: Account title");
             EXPECT_EQ(box.GetLBText(1), "Column 2: Current balance");
             EXPECT_EQ(box.GetLBText(2), "Column 3: Annual budget");
             EXPECT_EQ(box.GetCurSel(), 0);
         },
         {}},
        {"column entries in an entity-comparison design",
         kSummarizedLine,
         true,
         nullptr,
         [](kvDialog& d) {
             const kvComboBox& box = Box(d, Dlg::kIdColumn);
             ASSERT_EQ(box.GetCount(), 3);
             EXPECT_EQ(box.GetLBText(0), "Column 1: Account title(EAST)");
             EXPECT_EQ(box.GetLBText(1), "Column 2: Current balance(WEST)");
             // The third column was given no prefix group, and the brackets are still added around
             // the empty text.
             EXPECT_EQ(box.GetLBText(2), "Column 3: Annual budget()");
         },
         {}},
        {"title and indent: a title column with the range override",
         kSummarizedLine,
         false,
         nullptr,
         [](kvDialog& d) {
             // Title and indent need two things at once: the range override must be on, and the
             // field in effect for the cell must be the title field. This case holds the field
             // fixed and switches the range; the next one does the reverse.
             EXPECT_FALSE(Enabled(d, Dlg::kIdTitle)) << "range override off";
             Click(d, Dlg::kIdOverrideRange);
             for (const int id :
                  {Dlg::kIdTitleLabel, Dlg::kIdTitle, Dlg::kIdIndentLabel, Dlg::kIdIndent, Dlg::kIdInches}) {
                 EXPECT_TRUE(Enabled(d, id)) << id;
             }
             Click(d, Dlg::kIdOverrideRange);
             EXPECT_FALSE(Enabled(d, Dlg::kIdIndent)) << "range override off again";
         },
         {}},
        {"title and indent: a title column overridden with an amount field",
         kSummarizedLine,
         false,
         [](IOAmountInstrClass& r) {
             r.m_amountCells[0]->SetOverrideColumnField(1);
             r.m_amountCells[0]->SetGenericOverrideField("ACRBAL");
             // The range override is on here, so only the amount field in place of the title can
             // be what disables the controls.
             r.m_amountCells[0]->SetOverrideAcctRange(1);
         },
         [](kvDialog& d) {
             EXPECT_FALSE(Enabled(d, Dlg::kIdTitle));
             Click(d, Dlg::kIdOverrideField); // off: the column's title field again
             EXPECT_TRUE(Enabled(d, Dlg::kIdTitle));
         },
         {}},
        {"title and indent: an amount column overridden with the title field",
         kSummarizedLine,
         false,
         [](IOAmountInstrClass& r) {
             r.m_amountCells[1]->SetOverrideColumnField(1);
             r.m_amountCells[1]->SetGenericOverrideField("ATITLE");
         },
         [](kvDialog& d) {
             // The field in effect counts, not the column's own: the second column shows balances,
             // yet with the title field as override it gets title and indent as soon as the range
             // override is on.
             Click(d, Dlg::kIdNextColumn);
             EXPECT_EQ(d.GetDlgItemText(Dlg::kIdFieldText), "Account title");
             EXPECT_FALSE(Enabled(d, Dlg::kIdTitle)) << "range override off";
             Click(d, Dlg::kIdOverrideRange);
             EXPECT_TRUE(Enabled(d, Dlg::kIdTitle));
             EXPECT_TRUE(Enabled(d, Dlg::kIdIndent));
             // The move goes through with the range override on and no message, so the grid did
             // hold ranges although the cell has none of its own. On the budget column the
             // controls are off again.
             Click(d, Dlg::kIdNextColumn);
             EXPECT_FALSE(Enabled(d, Dlg::kIdTitle)) << "the budget column";
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignBuilder design = Standard();
        if (c.entityComparison) {
            design.Design().SetEntityCompStmtFlag(1);
            // The column line is the first line of the body. Groups are set for the first two of
            // its three columns.
            auto& columns = dynamic_cast<IOColumnInstrClass&>(*design.Design().m_body.front());
            columns.m_columnDefs[0]->SetPrefixGroup("EAST");
            columns.m_columnDefs[1]->SetPrefixGroup("WEST");
        }
        if (c.record) {
            c.record(AmountRecord(design, c.line));
        }
        DesignWindow* window = OpenBuilt(design);
        ASSERT_NE(window, nullptr);
        // Created anew for each case, so that the texts compared below come from this case alone.
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        RunOverrides(window, c.line, {[&](kvDialog& d) {
                         c.act(d);
                         // Each act leaves the dialog running; this ends it. Without it DoModal
                         // would not return.
                         d.OnCancel();
                     }});
        std::vector<std::string> texts;
        for (const auto& box : boxes.asked()) {
            texts.push_back(box.text);
        }
        EXPECT_EQ(texts, c.boxes);
        // The next pass writes and opens a design of the same name, so this window has to be gone
        // first.
        Close(window);
    }
}

// --- Moving between columns --------------------------------------------------------------------

// A cell left for another column is stored, by the arrow buttons and by the user's pick in the
// column list alike; Cancel keeps what was stored so and drops the shown cell's edits.
TEST_F(CellOverrideDlgTest, ColumnMovesStoreTheCellLeftAndCancelKeepsThem) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    const int net = 1;     // "Net" in the accumulator list
    const int balance = 4; // after the four identity fields
    // The two choosers are served in the order of the clicks on Change field: the first gets the
    // accumulator, the second the balance field.
    RunOverrides(window, kSummarizedLine,
                 {[&](kvDialog& d) {
                      EXPECT_FALSE(Enabled(d, Dlg::kIdPreviousColumn));
                      Click(d, Dlg::kIdNextColumn);
                      EXPECT_EQ(Cells(d).CurrentColumn(), 1);
                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdFieldText), "Current balance");
                      EXPECT_FALSE(Enabled(d, Dlg::kIdChangeField));
                      Click(d, Dlg::kIdOverrideField);
                      Click(d, Dlg::kIdChangeField); // the accumulator "Net"
                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdFieldText), "(Accum) Net");
                      EXPECT_FALSE(CellOf(window, kSummarizedLine, 1).GetOverrideColumnField())
                          << "not stored before the move";
                      Click(d, Dlg::kIdNextColumn);
                      EXPECT_EQ(Cells(d).CurrentColumn(), 2);
                      EXPECT_FALSE(Enabled(d, Dlg::kIdNextColumn));
                      Click(d, Dlg::kIdOverrideField);
                      Click(d, Dlg::kIdChangeField); // the balance field
                      // Goes from the last column back to the middle one. This stores the balance
                      // field in the third cell and loads the second cell again, which must show
                      // what the earlier move had stored.
                      PickColumnByKey(d, Qt::Key_Up);
                      EXPECT_EQ(Cells(d).CurrentColumn(), 1);
                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdFieldText), "(Accum) Net") << "shown again";
                      EXPECT_EQ(d.IsDlgButtonChecked(Dlg::kIdOverrideField), 1);
                      Click(d, Dlg::kIdOverrideField); // off, and not stored: Cancel follows
                      d.OnCancel();
                  },
                  Choose(ColumnFieldDlg::kIdAccumulators, net), Choose(ColumnFieldDlg::kIdBalance, balance)});
    const IOAmountCellClass& accumulator = CellOf(window, kSummarizedLine, 1);
    EXPECT_TRUE(accumulator.GetOverrideColumnField());
    EXPECT_EQ(accumulator.GetOverridingType(), IOAmountCellClass::AccumulatorOverride);
    EXPECT_EQ(accumulator.GetGenericOverrideField(), "Net");
    const IOAmountCellClass& field = CellOf(window, kSummarizedLine, 2);
    EXPECT_TRUE(field.GetOverrideColumnField());
    EXPECT_EQ(field.GetOverridingType(), IOAmountCellClass::GLFieldOverride);
    EXPECT_EQ(field.GetGenericOverrideField(), "ACRBAL");
    EXPECT_FALSE(CellOf(window, kSummarizedLine, 0).GetOverrideColumnField());
    // Cancel closed the dialog, but two cells had already been stored by moves, so the design
    // counts as changed and the button in Amount Options is marked.
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(m_overridesText, "* Cell o&verrides... *");
}

// A move is refused while the shown cell's ranges or indent are refused: the cell stays shown.
TEST_F(CellOverrideDlgTest, RefusedValuesKeepTheColumn) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    m_boxes.allowUnscripted();
    RunOverrides(window, kSummarizedLine, {[&](kvDialog& d) {
                     Click(d, Dlg::kIdOverrideRange);
                     // The indent is stored in thousandths in an unsigned short, which ends at
                     // 65535. 70.00 would be 70000, so it is refused by both ways of moving.
                     Type(d, Dlg::kIdIndent, "70.00");
                     Click(d, Dlg::kIdNextColumn);
                     EXPECT_EQ(Cells(d).CurrentColumn(), 0);
                     PickColumnByKey(d, Qt::Key_Down);
                     EXPECT_EQ(Cells(d).CurrentColumn(), 0);
                     EXPECT_EQ(Box(d, Dlg::kIdColumn).GetCurSel(), 0) << "the list goes back";
                     // A valid indent takes the first reason for refusal away, so that the next
                     // attempt can fail because of the ranges alone.
                     Type(d, Dlg::kIdIndent, "0.50");
                     EnterRange(d, 0, "2000", "1000"); // from after to
                     // Counted after the typing, so a box that came up while the range was entered
                     // is not taken for the answer to the move.
                     const std::size_t before = m_boxes.asked().size();
                     Click(d, Dlg::kIdNextColumn);
                     EXPECT_EQ(Cells(d).CurrentColumn(), 0);
                     EXPECT_GT(m_boxes.asked().size(), before) << "the grid told why";
                     d.OnCancel();
                 }});
    ASSERT_FALSE(m_boxes.asked().empty());
    // rfind with position 0 tests whether the text begins with these words; the upper limit after
    // them is left open.
    EXPECT_EQ(m_boxes.asked().front().text.rfind("Enter a number between 0.00 and", 0), 0u)
        << m_boxes.asked().front().text;
    EXPECT_FALSE(CellOf(window, kSummarizedLine, 0).GetOverrideAcctRange());
}

// --- The budget keys and the indent ------------------------------------------------------------

// The budget entries carry their type and offset: a cell's values select their own entries, a value
// no entry carries selects the first type and offset 0, and what is shown is stored back.
TEST_F(CellOverrideDlgTest, BudgetKeysSelectTheirOwnEntries) {
    // The first two rows have entries of their own and come back unchanged. Types 0, 2 and 4 do
    // not exist in the company, so "Original" is shown and 1 is stored. Offsets 150 and -100 are
    // not in the year list, so 3/150 keeps its type, shows "0" and is stored as 3/0.
    const struct {
        short type;
        short offset;
        const char* typeShown;
        const char* yearShown;
        short typeStored;
        short offsetStored;
    } cases[] = {
        {3, -1, "Revised", "-1", 3, -1}, {1, 5, "Original", "5", 1, 5}, {0, 0, "Original", "0", 1, 0},
        {2, 0, "Original", "0", 1, 0},   {4, 0, "Original", "0", 1, 0}, {3, 150, "Revised", "0", 3, 0},
        {3, -100, "Revised", "0", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.offset));
        DesignBuilder design = Standard();
        IOAmountCellClass& stored = *AmountRecord(design, kSummarizedLine).m_amountCells[2];
        stored.SetOverrideColumnField(1);
        stored.SetGenericOverrideField("BAANN");
        stored.SetBudgetType(c.type);
        stored.SetBudgetYearOffset(c.offset);
        DesignWindow* window = OpenBuilt(design);
        ASSERT_NE(window, nullptr);
        RunOverrides(window, kSummarizedLine, {[&](kvDialog& d) {
                         Click(d, Dlg::kIdNextColumn);
                         Click(d, Dlg::kIdNextColumn);
                         EXPECT_EQ(d.GetDlgItemText(Dlg::kIdFieldText), "Annual budget");
                         EXPECT_TRUE(Enabled(d, Dlg::kIdBudgetType));
                         EXPECT_TRUE(Enabled(d, Dlg::kIdBudgetYear));
                         EXPECT_EQ(Box(d, Dlg::kIdBudgetType).GetWindowText(), c.typeShown);
                         EXPECT_EQ(Box(d, Dlg::kIdBudgetYear).GetWindowText(), c.yearShown);
                         Click(d, IDOK);
                     }});
        const IOAmountCellClass& cell = CellOf(window, kSummarizedLine, 2);
        EXPECT_EQ(cell.GetBudgetType(), c.typeStored);
        EXPECT_EQ(cell.GetBudgetYearOffset(), c.offsetStored);
        // Opening a cell and answering OK must not mark the design by itself. 3/-1 is stored as it
        // was and leaves it unmodified; 2/0 becomes 1/0 and marks it.
        EXPECT_EQ(window->IsModified(), c.type != c.typeStored || c.offset != c.offsetStored);
        Close(window);
    }
}

// The budget controls serve budget fields only; another field resets them.
TEST_F(CellOverrideDlgTest, BudgetControlsFollowTheField) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    const int annual = BudgetFieldIndex("BAANN");
    ASSERT_GE(annual, 0);
    RunOverrides(window, kSummarizedLine,
                 {[&](kvDialog& d) {
                      Click(d, Dlg::kIdNextColumn);
                      EXPECT_FALSE(Enabled(d, Dlg::kIdBudgetType)) << "no field override";
                      // Turning the override on keeps the column's own balance field until another
                      // one is chosen, so the budget controls stay disabled.
                      Click(d, Dlg::kIdOverrideField);
                      EXPECT_FALSE(Enabled(d, Dlg::kIdBudgetType)) << "the balance field";
                      Click(d, Dlg::kIdChangeField);
                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdFieldText), "Annual budget");
                      for (const int id : {Dlg::kIdBudgetGroup, Dlg::kIdTypeLabel, Dlg::kIdBudgetType,
                                           Dlg::kIdYearLabel, Dlg::kIdBudgetYear}) {
                          EXPECT_TRUE(Enabled(d, id)) << id;
                      }
                      // Selects "Revised" instead of the first entry, so that index 0 after the
                      // change to an accumulator can only come from a reset.
                      Box(d, Dlg::kIdBudgetType).setCurrentIndex(1);
                      Box(d, Dlg::kIdBudgetYear).setCurrentIndex(98);
                      Click(d, Dlg::kIdChangeField); // an accumulator
                      EXPECT_FALSE(Enabled(d, Dlg::kIdBudgetType));
                      EXPECT_EQ(Box(d, Dlg::kIdBudgetType).GetCurSel(), 0) << "reset";
                      EXPECT_EQ(Box(d, Dlg::kIdBudgetYear).GetWindowText(), "0");
                      Click(d, IDOK);
                  },
                  Choose(ColumnFieldDlg::kIdBudget, annual), Choose(ColumnFieldDlg::kIdAccumulators, 0)});
    const IOAmountCellClass& cell = CellOf(window, kSummarizedLine, 1);
    EXPECT_EQ(cell.GetOverridingType(), IOAmountCellClass::AccumulatorOverride);
    EXPECT_EQ(cell.GetGenericOverrideField(), "Gross");
    // The reset values reach the cell too: type 1 and offset 0, not the type 3 that was selected
    // before the field changed.
    EXPECT_EQ(cell.GetBudgetType(), 1);
    EXPECT_EQ(cell.GetBudgetYearOffset(), 0);
}

TEST_F(CellOverrideDlgTest, TheIndentTakesWhatTheCellHolds) {
    const struct {
        const char* typed;
        // Indents are typed as decimals and stored as thousandths. 65.535 gives 65535, the largest
        // value an unsigned short holds; 70.00 would give 70000 and is refused. 2.01 checks the
        // rounding: as a double, 2.01 times 1000 is slightly below 2010, and cutting off the
        // fraction would store 2009.
        bool taken;
        unsigned short stored;
    } cases[] = {{"70.00", false, 0}, {"65.535", true, 65535}, {"2.01", true, 2010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DesignBuilder design = Standard();
        DesignWindow* window = OpenBuilt(design);
        ASSERT_NE(window, nullptr);
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        RunOverrides(window, kSummarizedLine, {[&](kvDialog& d) {
                         // The shown cell belongs to the title column, where the range override is
                         // what enables the indent field.
                         Click(d, Dlg::kIdOverrideRange);
                         Type(d, Dlg::kIdIndent, c.typed);
                         Click(d, IDOK);
                         // An accepted OK ends the dialog, a refused one leaves it open and the
                         // script has to cancel it.
                         EXPECT_EQ(d.IsRunning(), !c.taken);
                         if (d.IsRunning()) {
                             d.OnCancel();
                         }
                     }});
        const IOAmountCellClass& cell = CellOf(window, kSummarizedLine, 0);
        EXPECT_EQ(cell.GetIndent(), c.stored);
        // With the indent refused nothing of the cell is stored, so the range check made in the
        // same dialog is lost as well.
        EXPECT_EQ(cell.GetOverrideAcctRange(), c.taken);
        if (c.taken) {
            EXPECT_TRUE(boxes.asked().empty());
        } else {
            ASSERT_EQ(boxes.asked().size(), 1u);
            EXPECT_EQ(boxes.lastText().rfind("Enter a number between 0.00 and", 0), 0u) << boxes.lastText();
        }
        Close(window);
    }
}

// --- Turning overrides off ---------------------------------------------------------------------

TEST_F(CellOverrideDlgTest, TurningOverridesOffResetsTheCell) {
    DesignBuilder design = Standard();
    // The cell is filled with values that differ from the defaults expected at the end, so that
    // each of them has to be reset. The indent of 750 stands for 0.75.
    IOAmountCellClass& stored = *AmountRecord(design, kSummarizedLine).m_amountCells[1];
    stored.SetOverrideColumnField(1);
    stored.SetOverridingType(IOAmountCellClass::GLFieldOverride);
    stored.SetGenericOverrideField("BAANN");
    stored.SetBudgetType(3);
    stored.SetBudgetYearOffset(-2);
    stored.SetOverrideAcctRange(1);
    stored.m_acctRanges.push_back(
        std::make_unique<IOAcctRangeClass>(IOAcctRangeClass::FullAccounts, "4000", "4000"));
    stored.SetTitle("Own");
    stored.SetIndent(750);
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    RunOverrides(window, kSummarizedLine, {[&](kvDialog& d) {
                     Click(d, Dlg::kIdNextColumn);
                     EXPECT_EQ(Cells(d).Grid()->DataSource()->Rows().front()[G::kFrom], "4000")
                         << "own ranges";
                     // Switching the range override off acts on the controls at once: the grid
                     // goes back from the cell's 4000 to the line's 1000, and the title is
                     // emptied. The cell itself changes with OK.
                     Click(d, Dlg::kIdOverrideRange);
                     EXPECT_EQ(Cells(d).Grid()->DataSource()->Rows().front()[G::kFrom], "1000")
                         << "the line's ranges again";
                     EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitle), "");
                     Click(d, Dlg::kIdOverrideField);
                     EXPECT_EQ(d.GetDlgItemText(Dlg::kIdFieldText), "Current balance");
                     Click(d, IDOK);
                 }});
    const IOAmountCellClass& cell = CellOf(window, kSummarizedLine, 1);
    EXPECT_FALSE(cell.GetOverrideColumnField());
    EXPECT_EQ(cell.GetOverridingType(), IOAmountCellClass::GLFieldOverride);
    EXPECT_EQ(cell.GetGenericOverrideField(), "");
    // Type 1 and offset 0 are the defaults of a cell without a budget field, the same values that
    // the dialog stores after a change to an accumulator.
    EXPECT_EQ(cell.GetBudgetType(), 1);
    EXPECT_EQ(cell.GetBudgetYearOffset(), 0);
    EXPECT_FALSE(cell.GetOverrideAcctRange());
    EXPECT_TRUE(cell.m_acctRanges.empty());
    EXPECT_EQ(cell.GetTitle(), "");
    EXPECT_EQ(cell.GetIndent(), 0);
    EXPECT_EQ(m_overridesText, "Cell o&verrides...");
}

// --- Expressions -------------------------------------------------------------------------------

// The Expression Setup script: `text` in its display form under `name`, answered OK.
ModalRun::Script Express(const std::string& name, const std::string& text, int calculationRadio = 0) {
    // The arguments are copied into the script, which runs when Expression Setup opens. A
    // calculationRadio of 0 leaves the dialog's own choice as it is. Click() is a protected member
    // of the fixture and out of reach for a free function, so the buttons are pressed directly.
    return [name, text, calculationRadio](kvDialog& d) {
        auto& expression = dynamic_cast<ExpressionDlg&>(d);
        d.SetDlgItemText(ExpressionDlg::kIdName, name);
        expression.ExpressionEdit()->setPlainText(QString::fromLatin1(text.c_str()));
        if (calculationRadio != 0) {
            d.GetDlgItemAs<QAbstractButton>(calculationRadio)->click();
        }
        d.GetDlgItemAs<QAbstractButton>(IDOK)->click();
        // A refused expression would leave the dialog open, so this tells a bad test expression
        // apart from a fault in the Cell Override dialog.
        EXPECT_FALSE(d.IsRunning()) << "the expression is taken";
    };
}

std::string LoneAccumulatorText(const char* what) {
    // The whole text is compared, including the double spaces and the two carriage returns. The
    // argument fills the one place that varies, "cell" or "instruction".
    return std::string("You have entered a cell override expression that contains only an accumulator.  ") +
           "Because the expression is calculated once for each valid account in the account range for this " +
           what +
           ", the value printed will be the accumulator value times the number of valid accounts found.  " +
           "\r\rIf you want the accumulator value to calculate only once, " +
           "click [Change field] and select the accumulator instead of using an expression.  " +
           "When an accumulator is used as a cell override, the account range is ignored.";
}

// An expression of one accumulator alone warns that it is counted once per account, naming the cell
// when the cell has its own ranges and the instruction otherwise; any other expression does not.
TEST_F(CellOverrideDlgTest, ALoneAccumulatorExpressionWarns) {
    // The third row shows that an accumulator within a larger expression is accepted silently, the
    // fourth that a lone field which is not an accumulator is too. An empty warning stands for no
    // box at all.
    const struct {
        const char* expression;
        bool ownRanges;
        std::string warning;
    } cases[] = {
        {"\"Net\"", true, LoneAccumulatorText("cell")},
        {"\"Net\"", false, LoneAccumulatorText("instruction")},
        {"\"Net\" * 2", true, ""},
        {"\"Current balance\"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + (c.ownRanges ? " own ranges" : ""));
        DesignBuilder design = Standard();
        DesignWindow* window = OpenBuilt(design);
        ASSERT_NE(window, nullptr);
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        RunOverrides(window, kSummarizedLine,
                     {[&](kvDialog& d) {
                          Click(d, Dlg::kIdNextColumn);
                          Click(d, Dlg::kIdOverrideField);
                          if (c.ownRanges) {
                              // Turned on in the dialog but not yet stored by a move or OK, so the
                              // wording has to follow the check as it is shown.
                              Click(d, Dlg::kIdOverrideRange);
                          }
                          Click(d, Dlg::kIdExpression);
                          EXPECT_FALSE(Enabled(d, Dlg::kIdBudgetType));
                          d.OnCancel();
                      },
                      Express("Only", c.expression)});
        EXPECT_EQ(boxes.lastText(), c.warning);
        // The style also carries bits for the buttons, so the icon is masked out before it is
        // compared.
        if (!c.warning.empty()) {
            EXPECT_EQ(boxes.asked().back().style & MB_ICONMASK, MB_ICONINFORMATION);
        }
        Close(window);
    }
}

// Expression Setup answered OK puts the expression, its name and calculation option into the cell at
// once: Cancel of Cell Override keeps them. Answered Cancel, it stores nothing.
TEST_F(CellOverrideDlgTest, AnExpressionAnsweredOKIsStoredAtOnce) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    // The cancelled run comes first, while the window is still unmodified; after the second run
    // the check for no change could no longer be made.
    RunOverrides(window, kSummarizedLine,
                 {[&](kvDialog& d) {
                      Click(d, Dlg::kIdNextColumn);
                      Click(d, Dlg::kIdOverrideField);
                      Click(d, Dlg::kIdExpression);
                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdFieldText), "Current balance");
                      d.OnCancel();
                  },
                  [](kvDialog& d) { d.OnCancel(); }});
    EXPECT_EQ(CellOf(window, kSummarizedLine, 1).GetExpressionName(), "");
    EXPECT_FALSE(window->IsModified());

    RunOverrides(window, kSummarizedLine,
                 {[&](kvDialog& d) {
                      Click(d, Dlg::kIdNextColumn);
                      Click(d, Dlg::kIdOverrideField);
                      Click(d, Dlg::kIdExpression);
                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdFieldText), "(Expr) Margin");
                      EXPECT_EQ(Cells(d).GetFieldKind(), Dlg::kExpressionKind);
                      d.OnCancel();
                  },
                  Express("Margin", "\"Current balance\" * 2", ExpressionDlg::kIdAddThenCalculate)});
    const IOAmountCellClass& cell = CellOf(window, kSummarizedLine, 1);
    EXPECT_EQ(cell.GetExpressionName(), "Margin");
    // The expression is typed with the field's display name and stored with its code, so "Current
    // balance" becomes "ACRBAL" while the rest of the text is kept.
    EXPECT_EQ(cell.GetExpression(), "\"ACRBAL\" * 2");
    EXPECT_EQ(cell.GetCalculationOpt(), kAddThenCalculate);
    EXPECT_FALSE(cell.GetOverrideColumnField()) << "the check is stored by OK or a move only";
    EXPECT_TRUE(window->IsModified());
}

// --- A round trip through the file -------------------------------------------------------------

TEST_F(CellOverrideDlgTest, OverridesSetHereAreReadBackFromTheFile) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    const int annual = BudgetFieldIndex("BAANN");
    ASSERT_GE(annual, 0);
    RunOverrides(window, kSummarizedLine,
                 {[&](kvDialog& d) {
                      Click(d, Dlg::kIdOverrideRange);
                      // Typed over the first row, with the higher account first on purpose: the
                      // file must hold 1000 before 4000.
                      EnterRange(d, 0, "4000", "4000");
                      EnterRange(d, 1, "1000", "1000");
                      Type(d, Dlg::kIdTitle, "Cash and sales");
                      Type(d, Dlg::kIdIndent, "1.50");
                      Click(d, Dlg::kIdNextColumn);
                      Click(d, Dlg::kIdOverrideField);
                      Click(d, Dlg::kIdChangeField);
                      Click(d, Dlg::kIdNextColumn);
                      Click(d, Dlg::kIdOverrideField);
                      Click(d, Dlg::kIdChangeField);
                      // Entry 1 of the types is type 3, and entry 100 of the years is the offset
                      // -1, as the values read back at the end show.
                      Box(d, Dlg::kIdBudgetType).setCurrentIndex(1);
                      Box(d, Dlg::kIdBudgetYear).setCurrentIndex(100);
                      Click(d, IDOK);
                  },
                  Choose(ColumnFieldDlg::kIdAccumulators, 1), Choose(ColumnFieldDlg::kIdBudget, annual)});
    EXPECT_EQ(m_overridesText, "* Cell o&verrides... *");
    // Written under a name of its own and read into a new object, so the checks below see what the
    // file holds and not the cells of the open window.
    ASSERT_EQ(window->WriteDesign("ROUND"), IOStmtDes::kDesOk);

    short status = -1;
    const std::unique_ptr<IOStmtDes> read = IOStmtDes::ReadStmtDes("ROUND", false, &status);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    const auto* record = dynamic_cast<const IOAmountInstrClass*>(read->m_body[kSummarizedLine].get());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->m_amountCells.size(), 3u);

    const IOAmountCellClass& ranges = *record->m_amountCells[0];
    EXPECT_TRUE(ranges.GetOverrideAcctRange());
    EXPECT_FALSE(ranges.GetOverrideColumnField());
    ASSERT_EQ(ranges.m_acctRanges.size(), 2u);
    EXPECT_EQ(ranges.m_acctRanges[0]->GetFromAcct(), "1000") << "sorted as the grid sorts";
    EXPECT_EQ(ranges.m_acctRanges[1]->GetToAcct(), "4000");
    EXPECT_EQ(ranges.GetTitle(), "Cash and sales");
    EXPECT_EQ(ranges.GetIndent(), 1500);
    // The ranges entered for the cell must not spill over into those of the instruction, which
    // stay at 1000 to 2000.
    ASSERT_EQ(record->m_acctRanges.size(), 1u) << "the line keeps its own";
    EXPECT_EQ(record->m_acctRanges[0]->GetFromAcct(), "1000");
    EXPECT_EQ(record->m_acctRanges[0]->GetToAcct(), "2000");

    const IOAmountCellClass& accumulator = *record->m_amountCells[1];
    EXPECT_TRUE(accumulator.GetOverrideColumnField());
    // The plain numbers 2 and, for the budget field, 0 tie down the values behind
    // AccumulatorOverride and GLFieldOverride. Renumbering them would change the meaning of stored
    // designs and fails here.
    EXPECT_EQ(accumulator.GetOverridingType(), 2);
    EXPECT_EQ(accumulator.GetGenericOverrideField(), "Net");
    EXPECT_FALSE(accumulator.GetOverrideAcctRange());

    const IOAmountCellClass& budget = *record->m_amountCells[2];
    EXPECT_TRUE(budget.GetOverrideColumnField());
    EXPECT_EQ(budget.GetOverridingType(), 0);
    EXPECT_EQ(budget.GetGenericOverrideField(), "BAANN");
    EXPECT_EQ(budget.GetBudgetType(), 3);
    EXPECT_EQ(budget.GetBudgetYearOffset(), -1);
    EXPECT_EQ(budget.GetExpressionName(), "");
}

} // namespace
