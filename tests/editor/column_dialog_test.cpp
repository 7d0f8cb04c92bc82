/*
 * Drives the column options dialog in a real design window. A test builds a design, writes and
 * shows it, then runs Instruction Options while a script works each modal dialog that opens.
 * Answers to message boxes must be queued before the dialog runs, and scripts are taken in the
 * order the dialogs open, so a nested dialog uses the next script while the outer one waits inside
 * its click. Afterwards the tests look at the column line, the caret, the modified flag and the
 * questions asked. Distances are typed in inches and stored in thousandths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "editor/amount_instr.h"
#include "editor/best_fit_list_box.h"
#include "editor/blank_instr.h"
#include "editor/column_dialog.h"
#include "editor/column_field_dlg.h"
#include "editor/column_instr.h"
#include "editor/design_fonts.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/expression_dlg.h"
#include "editor/horizontal_total_dlg.h"
#include "gl/gl_field_tables.h"
#include "model/gl_field_codes.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/plugin_registry.h"
#include "platform/core/text.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "platform/ui/font_choice_dlg.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_list_box.h"
#include "platform/ui/qt_text.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::CellContributions;
using testsupport::DesignBuilder;
using testsupport::ModalRun;
using Id = ColumnDialog::ControlId;

// These texts are compared whole with what the message boxes show, double spaces included.
constexpr const char* kNeedsPrefix =
    "A numeric column on an Entity Comparison statement must have a prefix group.  Select a prefix group.";
constexpr const char* kLastColumn =
    "This is the last column for this instruction. Deleting this column will remove the instruction.  "
    "Are you sure you want to delete this column?";
constexpr const char* kInTotal =
    "This column is included in a horizontal total.  Are you sure you want to change the field?";

// The program on a company with one prefix level and the prefix groups "EAST" and "WEST"; the GL
// module is loaded for the field chooser.
class ColumnDialogTest : public editortest::EditorTest {
protected:
    ColumnDialogTest() {
        // EXPECT, because the fatal ASSERT macros return from the function and can't be used in a
        // constructor. `Company` is an ordinary void method and may use them.
        EXPECT_NE(platform::xdll_load_module("LEDGCORE"), 0);
        Company(1, {"EAST", "WEST"});
    }
    ~ColumnDialogTest() override {
        // A test that stopped at a failed ASSERT leaves its window open. Closing comes before the
        // module is unregistered, so no design window is open without it; the base class and its
        // `m_app` are still alive here.
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
        platform::xdll_unregister_module("LEDGCORE");
    }

    // The company again with `prefixLevels` prefix levels (0 or 1), the prefix groups `groups` and
    // the budget types `budgetTypes`.
    void Company(int prefixLevels, const std::vector<std::string>& groups,
                 const std::vector<int>& budgetTypes = {1}) {
        // `prefixLevels` only switches the first key value between 2 and 0. Calling this again
        // from a test replaces what the constructor set up, so it has to happen before the design
        // is shown.
        testsupport::LedgerBuilder builder(m_company.folder());
        builder.Key({prefixLevels > 0 ? 2 : 0, 0, 0}, 4).Company(1);
        for (const int type : budgetTypes) {
            builder.BudgetType(type, "Budget " + std::to_string(type));
        }
        builder.Build();
        // Written even when `groups` is empty. The order of the names is the order of the
        // drop-down: with "EAST" and "WEST", entry 1 is "WEST".
        PrefixGrpCollection collection;
        for (const std::string& name : groups) {
            collection.m_prefixGrps.emplace_back(name, "about " + name);
        }
        ASSERT_EQ(collection.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
    }

    // Writes and shows `design`, its line `line` current with the caret on column `caret`.
    DesignWindow* Show(DesignBuilder& design, const std::string& name, int line = 0, int caret = 0) {
        // A null window is handed back for the caller to assert on. `line` has to be an index
        // within the design, since `std::next` doesn't check it, and the line is made current
        // before the caret is put on one of its columns.
        DesignWindow* window = WriteAndShow(design, name, 1000, 700);
        if (window != nullptr) {
            auto it = std::next(window->GetModel()->GetLines().begin(), line);
            window->SetCurrentLine(it, it);
            window->SetCaretPosition(caret);
        }
        return window;
    }
    // Null when the line at `index` is not a column line.
    static ColumnInstr* Line(DesignWindow* window, int index = 0) {
        return dynamic_cast<ColumnInstr*>(LineAt(window, index));
    }
    // The record of the design's first line, a column line.
    static IOColumnInstrClass& Record(DesignBuilder& design) {
        // Meant for changes before `Show`, which writes the design. The cast to a reference throws
        // if the first line is of another kind.
        return dynamic_cast<IOColumnInstrClass&>(*design.Design().m_body.front());
    }
    static ColumnDialog& Dialog(kvDialog& d) { return dynamic_cast<ColumnDialog&>(d); }
    static void Click(kvDialog& d, int id) {
        // A failed ASSERT leaves only this helper; the script that called it carries on.
        auto* button = d.GetDlgItemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    static void Type(kvDialog& d, int id, const char* text) {
        // `setText` replaces the whole content, so a test types the complete value, not an
        // addition to it.
        auto* edit = d.GetDlgItemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(QString::fromLatin1(text));
    }
    static void TypeHeading(kvDialog& d, const char* text) {
        d.GetDlgItemAs<QPlainTextEdit>(Id::kIdHeading)->setPlainText(QString::fromLatin1(text));
    }
    static kvComboBox* Combo(kvDialog& d, int id) { return d.GetDlgItemAs<kvComboBox>(id); }
    // Asks the dialog which child holds its focus rather than the application, so the answer
    // doesn't depend on the window being active.
    static bool HasFocus(kvDialog& d, int id) { return d.focusWidget() == d.GetDlgItem(id); }
    static std::vector<int> Starts(const ColumnInstr& line) {
        std::vector<int> starts;
        starts.reserve(static_cast<std::size_t>(line.ColumnCount()));
        for (int i = 0; i < line.ColumnCount(); ++i) {
            starts.push_back(line.ColumnStart(i));
        }
        return starts;
    }
    // Every question since the fixture was made, not just those of the current case. Tests that
    // loop over cases note the size beforehand and look at what came after.
    std::vector<std::string> Asked() const {
        std::vector<std::string> texts;
        for (const auto& request : m_boxes.asked()) {
            texts.push_back(request.text);
        }
        return texts;
    }
    // Runs Instruction Options on the window's current line, the dialogs that open taking `scripts`
    // in turn; every script is used.
    static void Options(DesignWindow* window, std::vector<ModalRun::Script> scripts) {
        // Read before the scripts are moved into `run`, which leaves nothing to count here.
        const std::size_t count = scripts.size();
        ModalRun run(std::move(scripts));
        window->InstructionOptions();
        EXPECT_EQ(run.runs(), static_cast<int>(count));
        EXPECT_EQ(run.scriptsLeft(), 0u);
    }
    // Marks a column of a built line a horizontal total of the columns `terms`.
    static void MakeTotal(IOColumnDefClass& column, const std::vector<short>& terms) {
        // The field is cleared because the column is now defined by its terms. Terms are
        // zero-based column indexes, all added rather than subtracted, and they are appended to
        // any the column already has.
        column.SetGLField("");
        column.SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
        for (const short index : terms) {
            IOHorzTotalInfo term;
            term.SetColumn(index);
            term.SetAdd(true);
            column.m_horzTotals.push_back(term);
        }
    }
};

// Each refusal keeps the dialog open on the same column, tells why in order and puts the focus on
// the control at fault; nothing is stored.
TEST_F(ColumnDialogTest, ValidateColumnRefusesInOrderAndKeepsTheColumn) {
    // "narrow" in `messages` stands for the width message, whose minimum is known only once a
    // window exists; the loop puts the real text in. `focus` is the control expected to have the
    // focus after the last message.
    struct Case {
        const char* name;
        int column;
        const char* width; // typed, or null
        const char* start; // typed, or null
        std::vector<std::string> messages;
        int focus;
    };
    const auto narrow = [](DesignWindow* window) {
        return platform::format("Column must be at least %2.2f inches wide.",
                                ColumnInstr::ColumnGap(*window) / 1000.0);
    };
    // Column 1 has no prefix group and column 2 has "EAST", so column 2 fails only through what is
    // typed. Column 1 ends at 2100 + 1500 = 3600, and a start of exactly 3.60 is still refused
    // because it must be greater. The last case shows that checking goes on after the first fault:
    // two messages, with the focus left on the second one's control.
    const std::vector<Case> cases = {
        {"no prefix group", 1, nullptr, nullptr, {kNeedsPrefix}, Id::kIdPrefix},
        {"too narrow", 2, "0.05", nullptr, {"narrow"}, Id::kIdWidth},
        {"overlaps",
         2,
         nullptr,
         "3.60",
         {"Column must start at greater than 3.60 inches, to avoid overlapping previous column."},
         Id::kIdStart},
        {"no prefix group and too narrow", 1, "0.05", nullptr, {kNeedsPrefix, "narrow"}, Id::kIdWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignBuilder design;
        // Prefix groups are required only in an entity-comparison design; without the flag the
        // first case would be accepted.
        design.Design().SetEntityCompStmtFlag(1);
        design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2100, 1500}, {"ACRBAL", 3700, 1500}}).Blank();
        Record(design).m_columnDefs[2]->SetPrefixGroup("EAST");
        DesignWindow* window = Show(design, "VALID", 0, c.column);
        ASSERT_NE(window, nullptr);
        std::vector<std::string> expected = c.messages;
        for (std::string& text : expected) {
            text = text == "narrow" ? narrow(window) : text;
        }
        // Once for OK and once for the previous button.
        for (std::size_t i = 0; i < 2 * expected.size(); ++i) {
            // Two attempts with one box per message: the last case has two messages and needs four
            // answers.
            m_boxes.answer(IDOK);
        }
        const std::size_t before = m_boxes.asked().size();
        Options(window, {[&](kvDialog& d) {
                    if (c.width != nullptr) {
                        Type(d, Id::kIdWidth, c.width);
                    }
                    if (c.start != nullptr) {
                        Type(d, Id::kIdStart, c.start);
                    }
                    Click(d, IDOK);
                    // The click returns after the boxes have been answered, so a dialog still
                    // running here has refused the OK.
                    EXPECT_TRUE(d.IsRunning());
                    EXPECT_EQ(Dialog(d).GetColumnIndex(), c.column);
                    EXPECT_TRUE(HasFocus(d, c.focus));
                    // Leaving the column another way is refused as well.
                    Click(d, Id::kIdPrevious);
                    EXPECT_EQ(Dialog(d).GetColumnIndex(), c.column);
                    Click(d, IDCANCEL);
                }});
        std::vector<std::string> twice = expected;
        twice.insert(twice.end(), expected.begin(), expected.end());
        const std::vector<std::string> asked = Asked();
        // Only the questions of this case, and the same ones in the same order for both attempts.
        EXPECT_EQ(std::vector<std::string>(asked.begin() + static_cast<long>(before), asked.end()), twice);
        EXPECT_EQ(Starts(*Line(window)), (std::vector<int>{0, 2100, 3700}));
        EXPECT_EQ(Line(window)->Column(2)->GetWidth(), 1500);
        EXPECT_FALSE(window->IsModified());
        Close(window);
    }
}

// A distance counts as changed only beyond 9 thousandths; a change is stored as typed and moves the
// later columns by the difference.
TEST_F(ColumnDialogTest, WidthChangesAndTheLaterColumnsFollow) {
    // 1.509 is 9 thousandths from 1500 and counts as unchanged; 1.51 is 10 away and is stored,
    // moving the later starts to 1610 and 3210. With 1.49 they move back to 1590 and 3190.
    const struct {
        const char* typed;
        int stored;
        bool modified;
    } cases[] = {{"1.509", 1500, false},
                 {"1.491", 1500, false},
                 {"1.51", 1510, true},
                 {"2.01", 2010, true},
                 {"1.49", 1490, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DesignBuilder design;
        design.Column({{"ACRBAL", 0, 1500}, {"ACRBAL", 1600, 1500}, {"ACRBAL", 3200, 1500}}).Blank();
        DesignWindow* window = Show(design, "WIDTH");
        ASSERT_NE(window, nullptr);
        Options(window, {[&](kvDialog& d) {
                    // The field shows two decimals. A width of 1504 would also read "1.50", and
                    // the tolerance keeps OK from storing that rounded figure as a change.
                    EXPECT_EQ(d.GetDlgItemText(Id::kIdWidth), "1.50");
                    Type(d, Id::kIdWidth, c.typed);
                    Click(d, IDOK);
                    EXPECT_FALSE(d.IsRunning());
                }});
        const int shift = c.stored - 1500;
        EXPECT_EQ(Line(window)->Column(0)->GetWidth(), c.stored);
        EXPECT_EQ(Starts(*Line(window)), (std::vector<int>{0, 1600 + shift, 3200 + shift}));
        EXPECT_EQ(window->IsModified(), c.modified);
        Close(window);
    }
}

// The heading text is cut at its line breaks; the line is as tall as its tallest heading, growing
// and shrinking with it, and the lines below follow.
TEST_F(ColumnDialogTest, HeadingLinesSetTheLinesHeight) {
    DesignBuilder design;
    design.Column({{"ACRBAL", 0, 1500}, {"ACRBAL", 1600, 1500}}).Amount({}, CellContributions(2)).Blank();
    // The second column's two lines set the least height the line can shrink to. The record keeps
    // the maximum as a value of its own, so it is set to match.
    Record(design).m_columnDefs[1]->m_headingLines = {"Second", "column"};
    Record(design).SetMaxNumHeadingLines(2);
    DesignWindow* window = Show(design, "HEADING");
    ASSERT_NE(window, nullptr);
    ColumnInstr* line = Line(window);
    const int lineHeight = line->HeadingLineHeight(*window);
    // Measured at two heading lines, which is why the expected top below is moved by `step.maximum
    // - 2` line heights: one down for three lines, none for two.
    const int amountTop = LineAt(window, 1)->GetTop();
    // The steps share one window, so each starts from the heading the one before stored. Empty
    // text is stored as one empty line rather than none, and a break at the end adds an empty
    // line.
    const struct {
        const char* typed;
        std::vector<std::string> stored;
        int maximum;
    } steps[] = {
        {"Net\nsales\nthis year", {"Net", "sales", "this year"}, 3},
        {"Net sales", {"Net sales"}, 2}, // the next tallest heading has 2 lines
        {"", {""}, 2},
        {"Two\n", {"Two", ""}, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        Options(window, {[&](kvDialog& d) {
                    TypeHeading(d, step.typed);
                    Click(d, IDOK);
                }});
        EXPECT_EQ(line->Column(0)->m_headingLines, step.stored);
        EXPECT_EQ(line->Record()->GetMaxNumHeadingLines(), step.maximum);
        EXPECT_EQ(LineAt(window, 1)->GetTop(), amountTop + (step.maximum - 2) * lineHeight);
    }
    // The heading shows its lines one under another.
    Options(window, {[&](kvDialog& d) {
                EXPECT_EQ(d.GetDlgItemAs<QPlainTextEdit>(Id::kIdHeading)->toPlainText(),
                          QStringLiteral("Two\n"));
                Click(d, IDCANCEL);
            }});
}

// The budget drop-down lists the types the company defines, each entry carrying its type: a column
// whose type is not listed shows the first entry, and storing writes the entry's type.
TEST_F(ColumnDialogTest, BudgetTypesAreStoredByTheirEntries) {
    // Types 1 and 3 leave a gap, so an entry's position and its type differ: entry 0 is type 1 and
    // entry 1 is type 3.
    Company(1, {"EAST"}, {1, 3});
    // Types 0 and 2 are not listed: entry 0 is shown, and a plain OK writes type 1 and marks the
    // design modified. Type 3 is found at entry 1 and stays as it is. In the third case choosing
    // entry 1 turns type 1 into 3.
    const struct {
        short stored;
        int shownEntry;
        int chosenEntry; // -1: left as shown
        short written;
        bool modified;
    } cases[] = {{0, 0, -1, 1, true}, {3, 1, -1, 3, false}, {1, 0, 1, 3, true}, {2, 0, -1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        DesignBuilder design;
        // The field name comes from the budget table, so this is a budget column and the type
        // drop-down is enabled.
        design.Column({{get_field_name(kAccrualMethod, kBudgetFields, 0, false), 0, 1500}}).Blank();
        Record(design).m_columnDefs[0]->SetBudgetType(c.stored);
        // Set to see that storing a budget type leaves the year offset alone.
        Record(design).m_columnDefs[0]->SetBudgetYearOffset(-1);
        DesignWindow* window = Show(design, "BUDGET");
        ASSERT_NE(window, nullptr);
        Options(window, {[&](kvDialog& d) {
                    kvComboBox* types = Combo(d, Id::kIdBudgetType);
                    ASSERT_EQ(types->GetCount(), 2);
                    EXPECT_TRUE(types->isEnabled());
                    EXPECT_EQ(types->GetCurSel(), c.shownEntry);
                    EXPECT_EQ(Combo(d, Id::kIdYearOffset)->GetWindowText(), "-1");
                    if (c.chosenEntry >= 0) {
                        types->SetCurSel(c.chosenEntry);
                    }
                    Click(d, IDOK);
                }});
        EXPECT_EQ(Line(window)->Column(0)->GetBudgetType(), c.written);
        EXPECT_EQ(Line(window)->Column(0)->GetBudgetYearOffset(), -1);
        EXPECT_EQ(window->IsModified(), c.modified);
        Close(window);
    }
}

// A horizontal total prints symbols and needs no prefix group; an expression column needs one in an
// entity-comparison design; a title column neither.
TEST_F(ColumnDialogTest, SymbolsAndPrefixGroupsFollowTheColumnKind) {
    DesignBuilder design;
    design.Design().SetEntityCompStmtFlag(1);
    // The two columns without a field are made a total of column 1 and an expression column below,
    // so the line holds four kinds of column.
    design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2100, 1500}, {"", 3700, 1500}, {"", 5300, 1500}}).Blank();
    MakeTotal(*Record(design).m_columnDefs[2], {1});
    Record(design).m_columnDefs[3]->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
    DesignWindow* window = Show(design, "KINDS");
    ASSERT_NE(window, nullptr);
    const struct {
        int column;
        bool symbols;
        bool prefix;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        window->SetCaretPosition(c.column);
        // An answer is queued only for the kinds whose first OK is refused for want of a prefix
        // group.
        if (c.prefix) {
            m_boxes.answer(IDOK);
        }
        const std::size_t before = m_boxes.asked().size();
        Options(window, {[&](kvDialog& d) {
                    // The three controls are enabled or disabled together, as the column's kind
                    // decides.
                    for (const int id : {Id::kIdCurrency, Id::kIdUnits, Id::kIdPrintSymbols}) {
                        EXPECT_EQ(d.GetDlgItem(id)->isEnabled(), c.symbols) << id;
                    }
                    EXPECT_EQ(d.GetDlgItem(Id::kIdPrefix)->isEnabled(), c.prefix);
                    // No group is stored yet, so nothing is preselected, not even the first entry.
                    EXPECT_EQ(Combo(d, Id::kIdPrefix)->GetCurSel(), -1);
                    Click(d, IDOK);
                    EXPECT_EQ(d.IsRunning(), c.prefix);
                    if (d.IsRunning()) {
                        // The refused dialog stays usable: with entry 1, "WEST", chosen, the
                        // second OK goes through.
                        Combo(d, Id::kIdPrefix)->SetCurSel(1);
                        Click(d, IDOK);
                        EXPECT_FALSE(d.IsRunning());
                    }
                }});
        // One question for the kinds that need a group and none for the others, whose prefix group
        // stays empty.
        EXPECT_EQ(m_boxes.asked().size(), before + (c.prefix ? 1 : 0));
        EXPECT_EQ(Line(window)->Column(c.column)->GetPrefixGroup(), c.prefix ? "WEST" : "");
    }
}

// A stored prefix group is found with its case; one the list does not hold preselects the first
// group after saying so.
TEST_F(ColumnDialogTest, AStoredPrefixGroupIsLookedUpExactly) {
    // "west" differs from a listed group only by case and counts as not found, just like "NORTH".
    // Both fall back to entry 0.
    const struct {
        const char* stored;
        int selected;
        bool told;
    } cases[] = {{"WEST", 1, false}, {"west", 0, true}, {"NORTH", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        DesignBuilder design;
        design.Design().SetEntityCompStmtFlag(1);
        design.Column({{"ACRBAL", 0, 1500}}).Blank();
        Record(design).m_columnDefs[0]->SetPrefixGroup(c.stored);
        DesignWindow* window = Show(design, "GROUPS");
        ASSERT_NE(window, nullptr);
        // The box comes up while the dialog is opening: the script presses nothing but Cancel, so
        // no OK could have caused it.
        if (c.told) {
            m_boxes.answer(IDOK);
        }
        const std::size_t before = m_boxes.asked().size();
        Options(window, {[&](kvDialog& d) {
                    EXPECT_EQ(Combo(d, Id::kIdPrefix)->GetCurSel(), c.selected);
                    Click(d, IDCANCEL);
                }});
        ASSERT_EQ(m_boxes.asked().size(), before + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_EQ(m_boxes.lastText(), std::string("Prefix group ") + c.stored +
                                              " was not found.  Please select a new prefix group.");
        }
        Close(window);
    }
}

// With no prefix levels the prefix-group controls are hidden, and an entity-comparison design cannot
// store a currency or expression column. Starts and widths take what a record can hold.
TEST_F(ColumnDialogTest, NoPrefixGroupsAndTheDistanceRange) {
    // Replaces the fixture's company before the window is shown, so the dialog sees no prefix
    // levels and no groups.
    Company(0, {});
    DesignBuilder design;
    design.Design().SetEntityCompStmtFlag(1);
    design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2100, 1500}, {"", 3700, 1500}}).Blank();
    Record(design).m_columnDefs[2]->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
    DesignWindow* window = Show(design, "NOGROUPS");
    ASSERT_NE(window, nullptr);
    // Column 1 is a currency column and column 2 an expression. With the prefix controls hidden
    // there is no way to meet the demand, so the script can only cancel.
    for (const int column : {1, 2}) {
        SCOPED_TRACE(column);
        window->SetCaretPosition(column);
        m_boxes.answer(IDOK);
        Options(window, {[&](kvDialog& d) {
                    EXPECT_TRUE(d.GetDlgItem(Id::kIdPrefix)->isHidden());
                    EXPECT_TRUE(d.GetDlgItem(Id::kIdPrefixLabel)->isHidden());
                    Click(d, IDOK);
                    EXPECT_TRUE(d.IsRunning());
                    EXPECT_EQ(m_boxes.lastText(), kNeedsPrefix);
                    Click(d, IDCANCEL);
                }});
    }

    // The title column needs no prefix group, which leaves the distance check as the only reason
    // for a refusal.
    window->SetCaretPosition(0);
    // 65.535 inches is 65535 thousandths, the largest value an unsigned short holds; 65.536 is one
    // too many. Refused values are cancelled, so the last case still starts from the width of
    // 2000.
    const struct {
        int id;
        const char* typed;
        bool taken;
    } cases[] = {{Id::kIdWidth, "70.00", false},
                 {Id::kIdStart, "65.536", false},
                 {Id::kIdWidth, "-1", false},
                 {Id::kIdWidth, "wide", false},
                 {Id::kIdWidth, "65.535", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (!c.taken) {
            m_boxes.answer(IDOK);
        }
        const std::size_t before = m_boxes.asked().size();
        Options(window, {[&](kvDialog& d) {
                    Type(d, c.id, c.typed);
                    Click(d, IDOK);
                    EXPECT_EQ(d.IsRunning(), !c.taken);
                    if (d.IsRunning()) {
                        EXPECT_TRUE(HasFocus(d, c.id));
                        Click(d, IDCANCEL);
                    }
                }});
        ASSERT_EQ(m_boxes.asked().size(), before + (c.taken ? 0 : 1));
        if (!c.taken) {
            // Only the beginning of the range message is compared, so the test doesn't depend on
            // how the upper limit is rounded after "65.5".
            const std::string expected =
                std::string(c.typed) == "wide" ? "Enter a number." : "Enter a number between 0.00 and 65.5";
            EXPECT_EQ(m_boxes.lastText().rfind(expected, 0), 0u) << m_boxes.lastText();
        }
    }
    // The width grows by 65535 - 2000 = 63535. That would put the later columns at 2100 + 63535 =
    // 65635 and 3700 + 63535 = 67235, so both stop at 65535 instead of wrapping round to small
    // starts.
    EXPECT_EQ(Line(window)->Column(0)->GetWidth(), 65535);
    // The later columns moved as far as a record holds.
    EXPECT_EQ(Starts(*Line(window)), (std::vector<int>{0, 65535, 65535}));
}

// "GL &Field..." with a field that is no currency field, on a column a later horizontal total adds,
// asks first: No changes nothing, Yes takes the column out of the total.
TEST_F(ColumnDialogTest, ANewFieldOfAColumnInAHorizontalTotal) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        DesignBuilder design;
        design.Column({{"ACRBAL", 0, 1500}, {"ACRBAL", 1600, 1500}, {"", 3200, 1500}}).Blank();
        // The total adds columns 0 and 1. Taking out column 0 must leave the term for column 1
        // with its index, as no column is removed.
        MakeTotal(*Record(design).m_columnDefs[2], {0, 1});
        DesignWindow* window = Show(design, "FIELD");
        ASSERT_NE(window, nullptr);
        ColumnInstr* line = Line(window);
        std::string chosen;
        m_boxes.answer(answer);
        // The first script's click on the field button doesn't return until the second script has
        // finished with the chooser and the question has been answered.
        Options(window, {[&](kvDialog& d) {
                             Click(d, Id::kIdGLField);
                             // Holds for both answers: the dialog shows the name of whatever field
                             // the column has now.
                             EXPECT_EQ(d.GetDlgItemText(Id::kIdField),
                                       line->Column(0)->GetPrettyName(window->GetGlm()));
                             Click(d, IDCANCEL);
                         },
                         [&](kvDialog& d) {
                             auto& chooser = dynamic_cast<ChangeColumnFieldDlg&>(d);
                             EXPECT_EQ(chooser.GetHelpId(), 1430u);
                             // The first field of the list that is no currency field.
                             int index = 0;
                             while (is_currency_field(chooser.GetFieldName(index))) {
                                 ++index;
                             }
                             // Read while the chooser is still open, to be compared with the
                             // column's field afterwards.
                             chosen = chooser.GetFieldName(index);
                             chooser.List()->SetCurSel(index);
                             chooser.OnOK();
                         }});
        EXPECT_EQ(m_boxes.lastText(), kInTotal);
        std::vector<short> terms;
        for (const IOHorzTotalInfo& term : line->Column(2)->m_horzTotals) {
            terms.push_back(term.GetColumn());
        }
        if (answer == IDNO) {
            EXPECT_EQ(line->Column(0)->GetGLField(), "ACRBAL");
            EXPECT_EQ(terms, (std::vector<short>{0, 1}));
            EXPECT_FALSE(window->IsModified());
        } else {
            // The new field is in place although the column dialog was cancelled: the chooser
            // changes the column itself, not an edit waiting for OK.
            EXPECT_EQ(line->Column(0)->GetGLField(), chosen);
            EXPECT_EQ(terms, std::vector<short>{1});
            // The later columns keep their distance from the column, whose width the field sets.
            EXPECT_EQ(line->ColumnStart(1), line->ColumnEnd(0) + 100);
            EXPECT_TRUE(window->IsModified());
        }
        Close(window);
    }
}

// "&Append..." stores the column and moves on to the next one, added or not; "&Insert..." shows the
// first column inserted.
TEST_F(ColumnDialogTest, AppendAndInsertMoveToTheirColumn) {
    DesignBuilder design;
    design.Column({{"ACRBAL", 0, 1500}, {"ACRBAL", 1600, 1500}, {"ACRBAL", 3200, 1500}}).Blank();
    DesignWindow* window = Show(design, "ADD");
    ASSERT_NE(window, nullptr);
    ColumnInstr* line = Line(window);
    // Three scripts for three dialogs: the column dialog, the chooser opened by Append and the one
    // opened by Insert. The first script runs around the other two.
    Options(window,
            {[&](kvDialog& d) {
                 TypeHeading(d, "First");
                 // The chooser is cancelled, so the count stays 3, yet the typed heading is stored
                 // and the dialog moves from column 0 to column 1.
                 Click(d, Id::kIdAppend);
                 EXPECT_EQ(line->ColumnCount(), 3);
                 EXPECT_EQ(Dialog(d).GetColumnIndex(), 1);
                 EXPECT_EQ(d.GetWindowText(), "Column Options -- Column 2");
                 EXPECT_EQ(window->GetCaretPosition(), 1);
                 EXPECT_EQ(line->Column(0)->m_headingLines, std::vector<std::string>{"First"});
                 // Column 1 is the one shown now, so the new column takes index 1 and the old
                 // column 1 moves to 2. The dialog stays on index 1 and shows the new column.
                 Click(d, Id::kIdInsert);
                 EXPECT_EQ(line->ColumnCount(), 4);
                 EXPECT_EQ(Dialog(d).GetColumnIndex(), 1);
                 EXPECT_EQ(d.GetDlgItemText(Id::kIdField), line->Column(1)->GetPrettyName(window->GetGlm()));
                 EXPECT_EQ(line->Column(2)->GetStartingPos() > line->Column(1)->GetStartingPos(), true);
                 Click(d, IDCANCEL);
             },
             [&](kvDialog& d) {
                 auto& adding = dynamic_cast<AddColumnsDlg&>(d);
                 EXPECT_EQ(adding.GetInsertIndex(), 1);
                 // Appending after column 0 starts one gap beyond its end at 1500. Inserting
                 // before column 1, in the next script, starts where that column stood, at 1600.
                 // The insert index is 1 both times.
                 EXPECT_EQ(adding.GetStart(), 1500 + ColumnInstr::ColumnGap(*window));
                 d.OnCancel();
             },
             [&](kvDialog& d) {
                 auto& adding = dynamic_cast<AddColumnsDlg&>(d);
                 EXPECT_EQ(adding.GetInsertIndex(), 1);
                 EXPECT_EQ(adding.GetStart(), 1600);
                 adding.List()->SetCurSel(0);
                 // `OnOK` adds the selected field and `OnCancel` then closes the chooser. The
                 // column added stays, as the count of 4 in the outer script shows.
                 adding.OnOK();
                 d.OnCancel();
             }});
    EXPECT_EQ(line->Column(1)->GetGLField(),
              get_field_name(kAccrualMethod, kIdentityAndBalanceFields, 0, false));
}

// Previous and next store the column they leave and move the caret with them; at either end the
// button that would leave the line is disabled. A horizontal total needs an earlier numeric column.
TEST_F(ColumnDialogTest, PreviousAndNextStoreTheColumnAndMoveTheCaret) {
    DesignBuilder design;
    design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2100, 1500}}).Blank();
    DesignWindow* window = Show(design, "MOVES");
    ASSERT_NE(window, nullptr);
    ColumnInstr* line = Line(window);
    // For the refusal of the horizontal total; moving between the columns asks nothing.
    m_boxes.answer(IDOK);
    Options(window, {[&](kvDialog& d) {
                EXPECT_FALSE(d.GetDlgItem(Id::kIdPrevious)->isEnabled());
                EXPECT_TRUE(d.GetDlgItem(Id::kIdNext)->isEnabled());
                // Column 0 has no column before it that a total could add. The refusal must leave
                // it a title column with its field.
                Click(d, Id::kIdTotal);
                EXPECT_EQ(m_boxes.lastText(), "No numeric columns available for horizontal total.");
                EXPECT_TRUE(line->Column(0)->GetGLField() == "ATITLE" && !line->Column(0)->IsTotalColumn());
                TypeHeading(d, "Account");
                Click(d, Id::kIdNext);
                EXPECT_EQ(Dialog(d).GetColumnIndex(), 1);
                EXPECT_EQ(window->GetCaretPosition(), 1);
                EXPECT_EQ(d.GetWindowText(), "Column Options -- Column 2");
                EXPECT_TRUE(d.GetDlgItem(Id::kIdPrevious)->isEnabled());
                EXPECT_FALSE(d.GetDlgItem(Id::kIdNext)->isEnabled());
                EXPECT_EQ(line->Column(0)->m_headingLines, std::vector<std::string>{"Account"});
                // Typed on column 1 and never confirmed with OK: leaving through the previous
                // button is what stores 2.00 inches as 2000.
                Type(d, Id::kIdWidth, "2.00");
                Click(d, Id::kIdPrevious);
                EXPECT_EQ(window->GetCaretPosition(), 0);
                EXPECT_EQ(line->Column(1)->GetWidth(), 2000);
                // Cancel drops only the edits of the column shown.
                TypeHeading(d, "Dropped");
                Click(d, IDCANCEL);
            }});
    EXPECT_EQ(line->Column(0)->m_headingLines, std::vector<std::string>{"Account"});
    // Cancel doesn't undo what the moves stored, so the design counts as modified.
    EXPECT_TRUE(window->IsModified());
}

// "E&xpression..." and "Tota&l..." change the column at once, and the change stays after Cancel.
TEST_F(ColumnDialogTest, ExpressionAndTotalChangeTheColumnAtOnce) {
    DesignBuilder design;
    design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2100, 1500}, {"ACRBAL", 3700, 1500}}).Blank();
    DesignWindow* window = Show(design, "KIND", 0, 2);
    ASSERT_NE(window, nullptr);
    ColumnInstr* line = Line(window);
    using ExprIds = ExpressionDlg::ExpressionIds;
    Options(window, {[&](kvDialog& d) {
                         Click(d, Id::kIdExpression);
                         // A reference held across both changes of kind. The same column object
                         // turns into an expression and then into a total, so what the dialog did
                         // can be read through it.
                         IOColumnDefClass& column = *line->Column(2);
                         EXPECT_TRUE(column.IsExpressionColumn());
                         EXPECT_EQ(column.GetExpressionName(), "Twice");
                         // The script types the field's display name, "Current balance", and the
                         // stored expression gives it back as the field name "ACRBAL".
                         EXPECT_EQ(column.GetExpression(window->GetGlm()), "\"ACRBAL\" * 2");
                         EXPECT_EQ(d.GetDlgItemText(Id::kIdField), column.GetPrettyName(window->GetGlm()));
                         EXPECT_TRUE(d.GetDlgItem(Id::kIdCurrency)->isEnabled());
                         Click(d, Id::kIdTotal);
                         EXPECT_TRUE(column.IsTotalColumn());
                         // Column 1 is the only term: column 0 is a title, and a total can use
                         // only numeric columns that come before it.
                         ASSERT_EQ(column.m_horzTotals.size(), 1u);
                         EXPECT_EQ(column.m_horzTotals[0].GetColumn(), 1);
                         EXPECT_EQ(d.GetDlgItemText(Id::kIdField), column.GetPrettyName(window->GetGlm()));
                         Click(d, IDCANCEL);
                     },
                     [&](kvDialog& d) {
                         auto& expression = dynamic_cast<ExpressionDlg&>(d);
                         d.SetDlgItemText(ExprIds::kIdName, "Twice");
                         expression.ExpressionEdit()->setPlainText(QStringLiteral("\"Current balance\" * 2"));
                         d.OnOK();
                     },
                     [&](kvDialog& d) {
                         zereStringMemDataSource& source = *dynamic_cast<HorizontalTotalDlg&>(d).DataSource();
                         // One row for the one numeric column before column 2; the title column
                         // gets none.
                         ASSERT_EQ(source.TotalRows(false), 1);
                         // Goes through the grid's own steps: click the sign cell, type into it,
                         // hand over the text, then move on so that the entry is finished before
                         // OK.
                         source.OnClickCell(0, HorizontalTotalDlg::kSignColumn);
                         EXPECT_TRUE(source.OnChar('+'));
                         source.OnEditText("+");
                         source.OnMove(zereMove::NextCell);
                         d.OnOK();
                     }});
    EXPECT_TRUE(line->Column(2)->IsTotalColumn());
    EXPECT_TRUE(window->IsModified());
}

// A new column font asks whether to resize: Yes scales the width by the fonts' width ratio, No keeps
// it, Cancel drops the font.
TEST_F(ColumnDialogTest, AColumnFontAndItsResizeQuestion) {
    for (const int answer : {IDYES, IDNO, IDCANCEL}) {
        SCOPED_TRACE(answer);
        DesignBuilder design;
        design.Column({{"ACRBAL", 0, 1500}, {"ACRBAL", 1600, 1500}}).Blank();
        DesignWindow* window = Show(design, "FONT");
        ASSERT_NE(window, nullptr);
        ColumnInstr* line = Line(window);
        m_boxes.answer(answer);
        Options(window,
                {[&](kvDialog& d) {
                     Click(d, Id::kIdColumnFont);
                     // The asterisks on the button mark a column that has a font of its own; after
                     // Cancel on the question there is none.
                     EXPECT_EQ(d.GetDlgItemText(Id::kIdColumnFont),
                               answer == IDCANCEL ? "Font..." : "* Font... *");
                     // The width field follows a resize at once, not only after OK.
                     EXPECT_EQ(d.GetDlgItemText(Id::kIdWidth),
                               platform::format("%.2f", line->Column(0)->GetWidth() / 1000.0));
                     Click(d, IDCANCEL);
                 },
                 [&](kvDialog& d) {
                     EXPECT_EQ(d.GetWindowText(), "Column Contents Font");
                     d.GetDlgItemAs<QComboBox>(FontChoiceDlg::kIdSize)->setCurrentText(QStringLiteral("24"));
                     d.OnOK();
                 }});
        const platform::MessageBoxRequest& asked = m_boxes.asked().back();
        EXPECT_EQ(asked.text, "Do you want to resize the column width based on the new font?");
        EXPECT_EQ(asked.style, static_cast<unsigned>(MB_YESNOCANCEL));
        // Font number 0 means the column has no font of its own, which is also the font the ratio
        // below is measured against.
        const short font = line->Column(0)->GetColumnFontNum();
        EXPECT_EQ(font != 0, answer != IDCANCEL);
        int width = 1500;
        if (answer == IDYES) {
            // The product is cut to a whole number, not rounded. With a ratio of 2.4, say, the
            // width would be 3600 and the next column would start at 1600 + 3600 - 1500 = 3700.
            const double ratio = font_width_ratio(font, 0, window->DesignFontNumber());
            // Makes sure that the scaled width differs clearly from 1500, so Yes can't be mistaken
            // for No.
            ASSERT_GT(ratio, 1.5);
            width = static_cast<int>(ratio * 1500);
        }
        EXPECT_EQ(line->Column(0)->GetWidth(), width);
        EXPECT_EQ(line->ColumnStart(1), 1600 + width - 1500);
        EXPECT_EQ(window->IsModified(), answer != IDCANCEL);
        Close(window);
    }
}

// Deleting the only column asks; Yes puts a blank line in the column line's place, and the amount
// lines it governed take the column line above. Through Instruction Options, a double click on the
// line and the line's own Options.
TEST_F(ColumnDialogTest, DeletingTheOnlyColumnLeavesABlankLine) {
    enum class Path { kMenu, kDoubleClick, kOptions };
    // Three ways in and two answers give six runs, each on a fresh window, since Yes changes the
    // lines.
    for (const Path path : {Path::kMenu, Path::kDoubleClick, Path::kOptions}) {
        for (const int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(path)) + (answer == IDYES ? " yes" : " no"));
            DesignBuilder design;
            design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2100, 1500}})
                .Amount({}, CellContributions(2))
                .Column({{"ACRBAL", 0, 1500}})
                .Amount({}, CellContributions(1))
                .Blank();
            DesignWindow* window = Show(design, "DELETE", 2);
            ASSERT_NE(window, nullptr);
            m_boxes.answer(answer);
            int result = -1;
            {
                ModalRun run([&](kvDialog& d) {
                    Click(d, Id::kIdDelete);
                    // Yes closes the dialog, as its column no longer exists. After No it stays
                    // open and has to be cancelled, or the run would not end.
                    EXPECT_EQ(d.IsRunning(), answer != IDYES);
                    if (d.IsRunning()) {
                        Click(d, IDCANCEL);
                    }
                });
                if (path == Path::kMenu) {
                    window->InstructionOptions();
                } else if (path == Path::kDoubleClick) {
                    // Two units below the top, so that the click falls inside the line. The press
                    // and release come before the double click, as they do with a real mouse.
                    const int y = window->CurrentLine()->GetTop() + 2;
                    window->OnLButtonDown(10, y);
                    window->OnLButtonUp(10, y);
                    window->OnLButtonDblClk(10, y);
                } else {
                    // The only path whose result can be seen; for the others `result` keeps its -1
                    // and is not checked.
                    result = window->CurrentLine()->Options(window->GetView());
                }
                EXPECT_EQ(run.runs(), 1);
            }
            const platform::MessageBoxRequest& asked = m_boxes.asked().back();
            EXPECT_EQ(asked.text, kLastColumn);
            // The second button, No, is the default, so pressing Enter doesn't delete the column.
            EXPECT_EQ(asked.style, static_cast<unsigned>(MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION));
            auto* amount = dynamic_cast<AmountInstr*>(LineAt(window, 3));
            ASSERT_NE(amount, nullptr);
            if (answer == IDYES) {
                EXPECT_NE(dynamic_cast<BlankInstr*>(LineAt(window, 2)), nullptr);
                EXPECT_EQ(window->CurrentLine(), LineAt(window, 2));
                EXPECT_EQ(amount->GoverningColumn(), Line(window, 0));
                EXPECT_EQ(amount->Record()->m_amountCells.size(), 2u);
                EXPECT_TRUE(window->IsModified());
            } else {
                EXPECT_EQ(Line(window, 2)->ColumnCount(), 1);
                EXPECT_EQ(amount->GoverningColumn(), Line(window, 2));
                EXPECT_FALSE(window->IsModified());
            }
            if (path == Path::kOptions) {
                // 0 says the line was replaced, 1 that it is still there.
                EXPECT_EQ(result, answer == IDYES ? 0 : 1);
            }
            Close(window);
        }
    }
}

// A column line without columns opens nothing.
TEST_F(ColumnDialogTest, ALineWithoutColumnsOpensNothing) {
    DesignBuilder design;
    design.Column({}).Blank();
    DesignWindow* window = Show(design, "EMPTY");
    ASSERT_NE(window, nullptr);
    // The script is there to fail: it would run only if a dialog opened, and it then names the
    // dialog by its title.
    ModalRun run([](kvDialog& d) { ADD_FAILURE() << d.GetWindowText(); });
    // 1 as after No in the test above: the line is still in place.
    EXPECT_EQ(window->CurrentLine()->Options(window->GetView()), 1);
    EXPECT_EQ(run.runs(), 0);
}

// What the dialog sets is what the saved design holds.
TEST_F(ColumnDialogTest, OptionsSetInTheDialogAreSaved) {
    DesignBuilder design;
    design.Design().SetEntityCompStmtFlag(1);
    design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2100, 1500}}).Blank();
    DesignWindow* window = Show(design, "SAVED", 0, 1);
    ASSERT_NE(window, nullptr);
    Options(window, {[&](kvDialog& d) {
                TypeHeading(d, "Net\nsales");
                // Entry 1 is "WEST" in the prefix list and centred in the heading alignments;
                // entry 0 of the column alignments is left.
                Combo(d, Id::kIdPrefix)->SetCurSel(1);
                Combo(d, Id::kIdHeadingAlignment)->SetCurSel(1);
                Combo(d, Id::kIdColumnAlignment)->SetCurSel(0);
                // Bold is set for the heading only and italic for the column only. The checks
                // below also expect the opposite pair to be off, which would show a mix-up between
                // heading and column styles.
                for (const int id : {Id::kIdDrawLine, Id::kIdHeadingBold, Id::kIdColumnItalic,
                                     Id::kIdColumnUnderline, Id::kIdPercent}) {
                    d.CheckDlgButton(id, 1);
                }
                d.GetDlgItemAs<kvListBox>(Id::kIdPrintSymbols)->SetCurSel(3);
                // 2.25 inches is 2250, still clear of the first column's end at 2000, so the
                // overlap check lets it pass.
                Type(d, Id::kIdStart, "2.25");
                Type(d, Id::kIdWidth, "1.75");
                Click(d, IDOK);
            }});
    ASSERT_EQ(window->WriteDesign("SAVED"), IOStmtDes::kDesOk);
    // Read back into a new object, so the checks see what was written and not the window's own
    // model. `record` and `column` point into `back`, which has to stay alive until the end.
    const std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("SAVED", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    const auto* record = dynamic_cast<const IOColumnInstrClass*>(back->m_body.front().get());
    ASSERT_NE(record, nullptr);
    // The record starts with single-line headings; the two lines typed raise the stored maximum to
    // 2.
    EXPECT_EQ(record->GetMaxNumHeadingLines(), 2);
    const IOColumnDefClass& column = *record->m_columnDefs[1];
    EXPECT_EQ(column.m_headingLines, (std::vector<std::string>{"Net", "sales"}));
    EXPECT_EQ(column.GetPrefixGroup(), "WEST");
    EXPECT_EQ(column.GetColumnHeadingJustification(), JustifyCenter);
    EXPECT_EQ(column.GetColumnJustification(), JustifyLeft);
    EXPECT_TRUE(column.GetDrawLine());
    EXPECT_TRUE(column.HdgIsBold());
    EXPECT_FALSE(column.HdgIsItalic());
    EXPECT_FALSE(column.ColIsBold());
    EXPECT_TRUE(column.ColIsItalic());
    EXPECT_TRUE(column.ColIsUnderline());
    EXPECT_EQ(column.GetColumnType(), ColumnPercent);
    EXPECT_EQ(column.GetPrintSymbolOpt(), IOColumnDefClass::TotalsOnly);
    EXPECT_EQ(column.GetStartingPos(), 2250);
    EXPECT_EQ(column.GetWidth(), 1750);
}

} // namespace
