/*
 * Drives the column field choosers of the report designer through their own modal loops and checks
 * what they leave in the design. The dialog tests write a small design, open it in a window and
 * set up a ModalRun whose scripts act on the dialog once DoModal or PickField has opened it, so a
 * script must exist before that call and must close its dialog. Scripts and test bodies share the
 * window, its model and a few captured locals, which is how results are carried out of a dialog.
 * The fixture rewrites the company when a test needs other settings and keeps the ledger module
 * loaded for the fiscal calendar. The type-ahead test needs no modal loop and sends key events
 * straight to a list box.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "editor/acct_range_checks.h"
#include "editor/best_fit_list_box.h"
#include "editor/column_field_dlg.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "gl/gl_field_descriptions.h"
#include "gl/gl_field_tables.h"
#include "model/accumulator.h"
#include "model/accumulator_collection.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "platform/core/message_box.h"
#include "platform/core/plugin_registry.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::CellContributions;
using testsupport::DesignBuilder;
using testsupport::ModalRun;
using Ids = ColumnFieldDlg::ControlIds;

// The GL module is loaded, so that the choosers can ask its fiscal-entity object for the calendar.
class ColumnFieldDlgTest : public editortest::EditorTest {
protected:
    // ASSERT macros return from the enclosing function and cannot be used in a constructor, so a
    // failed load is recorded with EXPECT and the test goes on.
    ColumnFieldDlgTest() { EXPECT_NE(platform::xdll_load_module("LEDGCORE"), 0); }
    ~ColumnFieldDlgTest() override {
        // Several tests leave their window open, and a failed ASSERT may leave one too. They are
        // closed here while the module is still loaded.
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
        platform::xdll_unregister_module("LEDGCORE");
    }

    // The company again, with its control setting for the accounting method and its fiscal level.
    void Company(int method, int fiscalLevel = 1) {
        // A fiscal level above 1 is paired with a first key value of 2 instead of 0. The
        // thirteen-period test builds the same pairing itself for its per-prefix case.
        testsupport::LedgerBuilder(m_company.folder())
            .Key({fiscalLevel > 1 ? 2 : 0, 0, 0}, 4)
            .Company(fiscalLevel, method)
            .Build();
    }

    // Writes the design, opens it by name and brings its view on screen. A failed write is only
    // recorded and the result can be null, so callers assert the pointer before using it. A test
    // that opens several designs in turn gives each its own name.
    DesignWindow* OpenBuilt(DesignBuilder& design, const std::string& name = "CHOOSE") {
        EXPECT_EQ(design.Write(name), IOStmtDes::kDesOk);
        DesignWindow* window = Open(name);
        if (window != nullptr && window->GetView() != nullptr) {
            window->GetView()->window()->resize(1000, 700);
            window->GetView()->window()->show();
            // Delivers the pending show and resize events, so that UpdateWindow works with the
            // view at its final size.
            QCoreApplication::processEvents();
            window->GetView()->UpdateWindow();
        }
        return window;
    }
    // Null when the first line is not a column line. The model keeps ownership, so the pointer
    // must not be used after the window is closed, and the design must have at least one line.
    static ColumnInstr* ColumnLine(DesignWindow* window) {
        return dynamic_cast<ColumnInstr*>(window->GetModel()->GetLines().begin()->get());
    }
    // Selects the first line alone, as both ends of the selection, with the caret at 0.
    // InsertColumnsDlg receives only the window, so its target line and position have to be set
    // there beforehand.
    static void MakeFirstCurrent(DesignWindow* window) {
        auto it = window->GetModel()->GetLines().begin();
        window->SetCurrentLine(it, it);
        window->SetCaretPosition(0);
    }
    static std::vector<int> Starts(const ColumnInstr& line) {
        std::vector<int> starts;
        starts.reserve(static_cast<std::size_t>(line.ColumnCount()));
        for (int i = 0; i < line.ColumnCount(); ++i) {
            starts.push_back(line.ColumnStart(i));
        }
        return starts;
    }
    static std::vector<std::string> Fields(const ColumnInstr& line) {
        std::vector<std::string> fields;
        fields.reserve(static_cast<std::size_t>(line.ColumnCount()));
        for (int i = 0; i < line.ColumnCount(); ++i) {
            fields.push_back(line.Column(i)->GetGLField());
        }
        return fields;
    }
    // Asks for the control's own hidden flag, because isVisible would also depend on its parents
    // being on screen. A control that does not exist counts as not shown.
    static bool Shown(kvDialog& dialog, int id) {
        QWidget* control = dialog.GetDlgItem(id);
        return control != nullptr && !control->isHidden();
    }
    // Works for push buttons and radios alike through their common base. The ASSERT leaves only
    // this helper, so the calling script continues after a missing button; clicking a disabled
    // button does nothing in Qt.
    static void Click(kvDialog& dialog, int id) {
        auto* button = dialog.GetDlgItemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // The cast is to a reference, so a dialog that is no field chooser throws std::bad_cast
    // instead of giving null.
    static ColumnFieldDlg& Chooser(kvDialog& dialog) { return dynamic_cast<ColumnFieldDlg&>(dialog); }
    static std::string Description(const std::string& code, DesignWindow* window) {
        return get_field_description(code, window->GetGlm(), nullptr);
    }
    // Must run before the chooser lists accumulators, since they are read from the folder.
    // Description and name differ on purpose ("about Net" for "Net"), which lets a test tell which
    // of the two is shown.
    void WriteAccums(const std::vector<std::string>& names) {
        AccumulatorCollection collection;
        for (const std::string& name : names) {
            collection.m_accumulators.push_back(std::make_unique<Accumulator>(name, "about " + name));
        }
        ASSERT_EQ(collection.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    }
};

// kChange and kChangeWithAccums open the same dialog class and differ only in the flag that allows
// accumulators.
enum class Variant { kInsert, kAdd, kChange, kChangeWithAccums, kAccumField };

// What each variant and control setting shows: the type radios, the method group (only in a company
// set to both methods), the caption and the button texts.
TEST_F(ColumnFieldDlgTest, ConfigurationOverControlSettingsAndVariants) {
    // The expression flag stands for both the expression and the horizontal total button, which
    // appear together. The add flag is the separate Add button of Insert Columns; in Add Columns
    // the IDOK button itself carries "&Add".
    struct Case {
        Variant variant;
        const char* caption;
        const char* ok;
        const char* cancel;
        bool accumulators;
        bool add;
        bool expression;
    };
    const std::vector<Case> cases = {
        {Variant::kInsert, "Insert Columns", "&Done", "Cancel", false, true, true},
        {Variant::kAdd, "Insert Columns", "&Add", "&Done", false, false, true},
        {Variant::kChange, "Change Column Field", "&OK", "Cancel", false, false, false},
        {Variant::kChangeWithAccums, "Change Column Field", "&OK", "Cancel", true, false, false},
        {Variant::kAccumField, "Accumulator GL Field", "&OK", "Cancel", false, false, false},
    };
    // Setting 1 gives accrual, 2 gives cash, and 3 offers both with accrual preset. The company is
    // rewritten before the window of that round is opened.
    for (int method : {1, 3, 2}) {
        Company(method);
        DesignBuilder design;
        design.Column({{"ATITLE", 0, 2500}}).Blank();
        DesignWindow* window = OpenBuilt(design, "CONF" + std::to_string(method));
        ASSERT_NE(window, nullptr);
        MakeFirstCurrent(window);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(method) + " " + c.caption + " " + c.ok);
            // The script is handed over before the dialog is built, because DoModal does not
            // return until the script has closed the dialog.
            ModalRun run([&](kvDialog& dialog) {
                ColumnFieldDlg& chooser = Chooser(dialog);
                EXPECT_EQ(dialog.GetWindowText(), c.caption);
                EXPECT_EQ(dialog.GetDlgItemText(IDOK), c.ok);
                EXPECT_EQ(dialog.GetDlgItemText(IDCANCEL), c.cancel);
                for (int id : {Ids::kIdBalance, Ids::kIdBudget, Ids::kIdCashFlow, Ids::kIdMonthly}) {
                    EXPECT_TRUE(Shown(dialog, id)) << id;
                }
                EXPECT_FALSE(Shown(dialog, Ids::kIdUserDefined));
                EXPECT_EQ(Shown(dialog, Ids::kIdAccumulators), c.accumulators);
                EXPECT_EQ(Shown(dialog, Ids::kIdAdd), c.add);
                EXPECT_EQ(Shown(dialog, Ids::kIdExpression), c.expression);
                EXPECT_EQ(Shown(dialog, Ids::kIdHorzTotal), c.expression);
                for (int id : {Ids::kIdMethodGroup, Ids::kIdAccrual, Ids::kIdCash}) {
                    EXPECT_EQ(Shown(dialog, id), method == 3) << id;
                }
                // Only setting 2 starts with cash. With setting 3 the method group is visible, but
                // accrual is still the initial choice.
                EXPECT_EQ(chooser.GetAccountingMethod(), method == 2 ? kCashMethod : kAccrualMethod);
                EXPECT_EQ(dialog.IsDlgButtonChecked(Ids::kIdBalance), 1);
                EXPECT_EQ(chooser.List()->GetCurSel(), 0);
                dialog.OnCancel();
            });
            switch (c.variant) {
            case Variant::kInsert: {
                InsertColumnsDlg dialog(nullptr, *window);
                EXPECT_EQ(dialog.DoModal(), IDCANCEL);
                break;
            }
            case Variant::kAdd: {
                // The design's one column starts at 0 and is 2500 wide, so index 1 is the end of
                // the line and 3500 leaves room after it.
                AddColumnsDlg dialog(nullptr, *window, ColumnLine(window)->Record(), 3500, 1);
                EXPECT_EQ(dialog.DoModal(), IDCANCEL);
                break;
            }
            case Variant::kChange:
            case Variant::kChangeWithAccums: {
                ChangeColumnFieldDlg dialog(nullptr, window->GetGlm(), c.accumulators, 1430);
                EXPECT_EQ(dialog.DoModal(), IDCANCEL);
                break;
            }
            case Variant::kAccumField: {
                AccumFieldDlg dialog(nullptr, window->GetGlm());
                EXPECT_EQ(dialog.DoModal(), IDCANCEL);
                EXPECT_EQ(dialog.GetHelpId(), 1340U);
                break;
            }
            }
            // Shows that the script really ran. Without this check a dialog that never reached the
            // script would skip the expectations inside it unnoticed.
            EXPECT_EQ(run.runs(), 1);
        }
        Close(window);
    }
}

// For each field type the first and the last entry of its table, in the company's method; only
// the accumulator chooser leaves the four identity fields out of the balance list. Cash is chosen
// in a company set to both methods and refills the list.
TEST_F(ColumnFieldDlgTest, EachFieldTypeListsItsTableFromFirstToLast) {
    // Both methods must be allowed, otherwise the Cash radio clicked below would not be shown.
    Company(3);
    DesignBuilder design;
    design.Column({}).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    struct Radio {
        int id;
        ZVColumnFieldTypes type;
    };
    // Balance comes last because it is the type checked when the dialog opens. In this order every
    // click changes the type, also in the second pass, which begins with Balance still checked; a
    // repeated click would leave the list alone.
    const std::vector<Radio> radios = {{Ids::kIdBudget, kBudgetFields},
                                       {Ids::kIdCashFlow, kDebitAndDerivedFields},
                                       {Ids::kIdMonthly, kMonthlyFields},
                                       {Ids::kIdBalance, kIdentityAndBalanceFields}};
    for (bool accumChooser : {false, true}) {
        SCOPED_TRACE(accumChooser ? "accumulator field" : "change column field");
        ModalRun run([&](kvDialog& dialog) {
            ColumnFieldDlg& chooser = Chooser(dialog);
            EXPECT_FALSE(chooser.HasThirteenPeriods());
            for (ZVAccountingMethods method : {kAccrualMethod, kCashMethod}) {
                // Accrual is preset in a company with both methods, so only the cash pass has to
                // click.
                if (method == kCashMethod) {
                    Click(dialog, Ids::kIdCash);
                }
                EXPECT_EQ(chooser.GetAccountingMethod(), method);
                for (const Radio& radio : radios) {
                    Click(dialog, radio.id);
                    EXPECT_EQ(chooser.GetFieldType(), radio.type);
                    const std::vector<std::string>& table = *field_table(method, radio.type, false);
                    // In the accumulator chooser, row 0 of the balance list is table entry 4 and
                    // the list is four rows shorter than the table. The other types start at entry
                    // 0 in both choosers.
                    const bool skipped = accumChooser && radio.type == kIdentityAndBalanceFields;
                    const std::string& first = table[skipped ? kIdentityFieldCount : 0];
                    BestFitListBox& list = *chooser.List();
                    ASSERT_GT(list.GetCount(), 0);
                    EXPECT_EQ(list.GetCount(), static_cast<int>(table.size()) - (skipped ? 4 : 0))
                        << radio.id;
                    EXPECT_EQ(list.GetText(0), Description(first, window)) << radio.id;
                    EXPECT_EQ(list.GetText(list.GetCount() - 1), Description(table.back(), window))
                        << radio.id;
                    // The code is looked up by list row, not by table index, so the skipped
                    // identity fields must be added back: row 0 gives entry 4 there.
                    EXPECT_EQ(chooser.GetFieldName(0), first) << radio.id;
                    EXPECT_EQ(list.GetCurSel(), 0);
                }
            }
            dialog.OnCancel();
        });
        if (accumChooser) {
            AccumFieldDlg dialog(nullptr, window->GetGlm());
            dialog.DoModal();
        } else {
            ChangeColumnFieldDlg dialog(nullptr, window->GetGlm(), false, 1430);
            dialog.DoModal();
        }
        EXPECT_EQ(run.runs(), 1);
    }
}

// Twelve-period lists only for one company-wide calendar without a thirteenth period.
TEST_F(ColumnFieldDlgTest, ThirteenPeriodsUnlessOneCalendarWithoutAThirteenth) {
    struct Case {
        const char* name;
        int fiscalLevel;
        bool period13;
        bool thirteen;
    };
    // The third case expects thirteen periods although no thirteenth period is written, because
    // separate calendars per prefix are enough to rule out the twelve-period lists.
    for (const Case& c : {Case{"one calendar", 1, false, false}, Case{"thirteenth period", 1, true, true},
                          Case{"per-prefix calendars", 2, false, true}}) {
        SCOPED_TRACE(c.name);
        testsupport::LedgerBuilder builder(m_company.folder());
        builder.Key({c.fiscalLevel > 1 ? 2 : 0, 0, 0}, 4).Company(c.fiscalLevel, 1);
        if (c.period13) {
            builder.Entity("", 2025, 1, true);
        }
        builder.Build();
        DesignBuilder design;
        design.Column({}).Blank();
        // The name is made from the settings, giving P1N, P1T and P2N, so the rounds do not share
        // a design.
        DesignWindow* window =
            OpenBuilt(design, std::string("P") + std::to_string(c.fiscalLevel) + (c.period13 ? "T" : "N"));
        ASSERT_NE(window, nullptr);
        ModalRun run([&](kvDialog& dialog) {
            ColumnFieldDlg& chooser = Chooser(dialog);
            EXPECT_EQ(chooser.HasThirteenPeriods(), c.thirteen);
            Click(dialog, Ids::kIdMonthly);
            // The table for the expected period count is the yardstick, which ties the flag to the
            // list the user actually gets.
            EXPECT_EQ(chooser.List()->GetCount(),
                      static_cast<int>(field_table(kAccrualMethod, kMonthlyFields, c.thirteen)->size()));
            dialog.OnCancel();
        });
        ChangeColumnFieldDlg dialog(nullptr, window->GetGlm(), false, 1430);
        dialog.DoModal();
        Close(window);
        EXPECT_EQ(run.runs(), 1);
    }

    // Without the GL module the thirteen-period lists are shown.
    platform::xdll_unregister_module("LEDGCORE");
    // These are the settings of the "one calendar" case, which gave twelve periods above. The
    // missing module is therefore the only reason for the thirteen expected here.
    testsupport::LedgerBuilder(m_company.folder()).Key({0, 0, 0}, 4).Company(1, 1).Build();
    DesignBuilder design;
    design.Column({}).Blank();
    DesignWindow* window = OpenBuilt(design, "NOMODULE");
    ASSERT_NE(window, nullptr);
    ModalRun run([](kvDialog& dialog) {
        EXPECT_TRUE(Chooser(dialog).HasThirteenPeriods());
        dialog.OnCancel();
    });
    ChangeColumnFieldDlg dialog(nullptr, window->GetGlm(), false, 1430);
    dialog.DoModal();
    EXPECT_EQ(run.runs(), 1);
    // The fixture's destructor unregisters the module once more, so it is loaded again to keep the
    // calls paired.
    EXPECT_NE(platform::xdll_load_module("LEDGCORE"), 0);
}

// Clicking the checked radio again keeps the list and its selection; in Change Column Field with
// accumulators allowed, "&Accumulators" lists the folder's accumulators and OK reports the choice.
TEST_F(ColumnFieldDlgTest, SameRadioKeepsTheListAndAccumulatorsAreChosenInChangeColumnField) {
    WriteAccums({"Gross", "Net", "Other"});
    DesignBuilder design;
    design.Column({}).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    ModalRun run([&](kvDialog& dialog) {
        ColumnFieldDlg& chooser = Chooser(dialog);
        Click(dialog, Ids::kIdBudget);
        const int count = chooser.List()->GetCount();
        // Row 3 is chosen because a refilled list starts at row 0. If the second click rebuilt the
        // list, the selection would fall back and reveal it, even with an equal count.
        chooser.List()->SetCurSel(3);
        Click(dialog, Ids::kIdBudget);
        EXPECT_EQ(chooser.List()->GetCount(), count);
        EXPECT_EQ(chooser.List()->GetCurSel(), 3);
        Click(dialog, Ids::kIdAccumulators);
        EXPECT_EQ(chooser.GetFieldType(), kAccumulatorFields);
        ASSERT_EQ(chooser.List()->GetCount(), 3);
        EXPECT_EQ(chooser.List()->GetText(0), "Gross");
        EXPECT_EQ(chooser.List()->GetText(2), "Other");
        chooser.List()->SetCurSel(1);
        dialog.OnOK();
    });
    ChangeColumnFieldDlg dialog(nullptr, window->GetGlm(), true, 1450);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // An accumulator is reported by its name in the description, with an empty field code. Callers
    // have to ask IsAccumulatorChosen before they rely on the code.
    EXPECT_TRUE(dialog.IsAccumulatorChosen());
    EXPECT_EQ(dialog.GetDescription(), "Net");
    EXPECT_EQ(dialog.GetFieldCode(), "");

    // A GL field: its code and description, and no accumulator.
    ModalRun field([&](kvDialog& d) {
        Click(d, Ids::kIdBudget);
        Chooser(d).List()->SetCurSel(2);
        d.OnOK();
    });
    ChangeColumnFieldDlg again(nullptr, window->GetGlm(), true, 1450);
    ASSERT_EQ(again.DoModal(), IDOK);
    EXPECT_FALSE(again.IsAccumulatorChosen());
    // Row 2 of the budget list is entry 2 of the budget table, as nothing is skipped there, so the
    // expected code can be looked up with the same index.
    const std::string code = get_field_name(kAccrualMethod, kBudgetFields, 2, false);
    EXPECT_EQ(again.GetFieldCode(), code);
    EXPECT_EQ(again.GetDescription(), Description(code, window));
}

// The accumulator range grid's field pick runs the accumulator field chooser; Cancel picks nothing.
TEST_F(ColumnFieldDlgTest, TheRangeChecksPickAFieldWithTheAccumulatorChooser) {
    DesignBuilder design;
    design.Column({}).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    DesignAccumRangeChecks checks;
    // A recognisable starting value shows that a cancelled pick leaves the caller's string
    // untouched.
    std::string description = "unchanged";
    {
        // The surrounding block ends this run before the next one is set up. PickField opens the
        // chooser itself, so its script has to be waiting already.
        ModalRun run([](kvDialog& d) { d.OnCancel(); });
        EXPECT_FALSE(checks.PickField(window->GetGlm(), description));
    }
    EXPECT_EQ(description, "unchanged");
    ModalRun run([&](kvDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Accumulator GL Field");
        EXPECT_EQ(d.GetDlgItemText(Ids::kIdLabel), "Select the field to be used for the range:");
        Chooser(d).List()->SetCurSel(1);
        d.OnOK();
    });
    ASSERT_TRUE(checks.PickField(window->GetGlm(), description));
    // Row 1 was selected, and this chooser leaves out the four identity fields, so the pick is
    // table entry 4 + 1 = 5.
    EXPECT_EQ(description,
              Description(field_table(kAccrualMethod, kIdentityAndBalanceFields, false)->at(5), window));
}

// The type-ahead over a list of field descriptions, key by key: the selection, the typed text, the
// beeps and the message pane.
TEST_F(ColumnFieldDlgTest, TypeAheadSelectsTheBestFitAndRefusesWorseCharacters) {
    kvDialog host(1, nullptr);
    BestFitListBox list(&host);
    // Two texts begin with "Budget", so typing "B" or "BU" fits both equally and the earlier one,
    // row 2, must be taken.
    for (const char* text : {"Account number", "Account title", "Budget", "Budget - last year", "Cash"}) {
        list.AddString(text);
    }
    list.SetCurSel(0);
    host.show();
    list.setFocus();
    // sendEvent handles the event before it returns and does not take ownership, so a local event
    // is enough and the result can be checked right after the call.
    auto press = [&](Qt::Key key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&list, &event);
    };
    // The beeps value is the total since the first step, not the beeps of that step, which is why
    // it stays at 1 after the one refusal. Typed text is expected in upper case.
    struct Step {
        Qt::Key key;
        const char* text;
        int selected;
        const char* typed;
        int beeps;
        const char* pane;
    };
    // The two navigation keys also test the reset: after Down, "c" is matched as "C" and finds row
    // 4. Had "B" been kept, the search would have continued from it.
    const std::vector<Step> steps = {
        {Qt::Key_B, "b", 2, "B", 0, "Find: B"},
        {Qt::Key_U, "u", 2, "BU", 0, "Find: BU"},
        {Qt::Key_Q, "q", 2, "BU", 1, "Find: BU"},        // lowers the best score: refused
        {Qt::Key_Backspace, "\b", 2, "B", 1, "Find: B"}, // takes back the last kept character
        {Qt::Key_Down, "", 3, "", 1, ""},                // navigation resets and clears the pane
        {Qt::Key_C, "c", 4, "C", 1, "Find: C"},
        {Qt::Key_Home, "", 0, "", 1, ""},
        {Qt::Key_A, "a", 0, "A", 1, "Find: A"},
    };
    // The counter keeps running, so its value at the start is subtracted at each step.
    const int beeps = platform::beepCount();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(i);
        press(step.key, QString::fromLatin1(step.text));
        EXPECT_EQ(list.GetCurSel(), step.selected);
        EXPECT_EQ(list.Search().Typed(), step.typed);
        EXPECT_EQ(platform::beepCount() - beeps, step.beeps);
        EXPECT_EQ(Pane(0), step.pane);
    }

    // Losing the focus resets and clears the pane.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&list, &out);
    EXPECT_EQ(list.Search().Typed(), "");
    EXPECT_EQ(Pane(0), "");

    // The 81st character beeps and is not kept.
    kvDialog other(1, nullptr);
    BestFitListBox full(&other);
    // The text is longer than the 80 characters the search keeps. The 81st "A" would still match
    // it, so only the length limit can refuse that key.
    full.AddString(std::string(100, 'A'));
    for (int i = 0; i < 80; ++i) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(&full, &event);
    }
    // Taken after the first 80 keys, so the difference counts the last key alone.
    const int before = platform::beepCount();
    QKeyEvent last(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&full, &last);
    EXPECT_EQ(platform::beepCount() - before, 1);
    EXPECT_EQ(full.Search().Typed(), std::string(80, 'A'));
}

// Insert Columns on a new column line: each field starts a gap after the one before; the first
// add leaves the caret, the later ones move it; "&Done" waits for the first add. The line made is
// saved and read back with those columns.
TEST_F(ColumnFieldDlgTest, InsertColumnsAppendsFieldsOneAfterAnother) {
    DesignBuilder design;
    design.Column({}).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    MakeFirstCurrent(window);
    ColumnInstr& line = *ColumnLine(window);
    // With a gap of 0 the position checks below could not tell a missing gap from a correct one.
    const int gap = ColumnInstr::ColumnGap(*window);
    ASSERT_GT(gap, 0);
    const std::vector<std::string> codes = {
        get_field_name(kAccrualMethod, kIdentityAndBalanceFields, 1, false),
        get_field_name(kAccrualMethod, kIdentityAndBalanceFields, 5, false),
        get_field_name(kAccrualMethod, kBudgetFields, 0, false)};
    // Filled by the script after each add, since the intermediate caret positions can no longer be
    // seen once the dialog has closed.
    std::vector<int> carets;
    ModalRun run([&](kvDialog& d) {
        ColumnFieldDlg& chooser = Chooser(d);
        // Nothing has been added yet, so there is nothing to be done with; the first successful
        // add enables the button.
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
        chooser.List()->SetCurSel(1);
        Click(d, Ids::kIdAdd);
        EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
        carets.push_back(window->GetCaretPosition());
        chooser.List()->SetCurSel(5);
        Click(d, Ids::kIdAdd);
        carets.push_back(window->GetCaretPosition());
        Click(d, Ids::kIdBudget);
        chooser.List()->SetCurSel(0);
        Click(d, Ids::kIdAdd);
        carets.push_back(window->GetCaretPosition());
        d.OnOK();
    });
    InsertColumnsDlg dialog(nullptr, *window);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(line.ColumnCount(), 3);
    EXPECT_EQ(Fields(line), codes);
    // Widths are read from the line because they depend on the field chosen. The position checks
    // use them instead of fixed numbers.
    const int w1 = line.Column(0)->GetWidth();
    const int w2 = line.Column(1)->GetWidth();
    const int w3 = line.Column(2)->GetWidth();
    // With a gap of 100 and widths of 1000 and 800, the starts would be 0, 1100 and 2000.
    EXPECT_EQ(Starts(line), (std::vector<int>{0, gap + w1, gap + w1 + gap + w2}));
    // The dialog holds the start for the next field, so a gap is counted after the third column
    // too, giving three gaps against two in the last column's own start.
    EXPECT_EQ(dialog.GetStart(), 3 * gap + w1 + w2 + w3);
    EXPECT_EQ(carets, (std::vector<int>{0, 1, 2}));

    window->SetModified();
    ASSERT_EQ(window->WriteDesign("INSERTED"), 0);
    // From here on the checks use only values copied earlier, namely the codes, the gap and the
    // widths. The line reference belongs to the window's model and must not be used after the
    // close.
    Close(window);
    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("INSERTED", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    const auto& columns = dynamic_cast<IOColumnInstrClass&>(*back->m_body.at(0));
    ASSERT_EQ(columns.m_columnDefs.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(columns.m_columnDefs[i]->GetGLField(), codes[i]);
        EXPECT_EQ(columns.m_columnDefs[i]->GetColumnDefType(), IOColumnDefClass::GLFieldColumn);
    }
    // Equal to the third start in the open window, so positions survive saving as well as the
    // fields do.
    EXPECT_EQ(columns.m_columnDefs[2]->GetStartingPos(), 2 * gap + w1 + w2);
    EXPECT_EQ(columns.m_columnDefs[1]->GetWidth(), w2);
}

// An expression whose set-up is cancelled, or a horizontal total with no numeric column before
// it, is taken out again: the line is as it was and "&Done" still waits.
TEST_F(ColumnFieldDlgTest, InsertColumnsTakesOutAnExpressionOrHorizontalTotalNotSetUp) {
    DesignBuilder design;
    design.Column({}).Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    MakeFirstCurrent(window);
    ColumnInstr& line = *ColumnLine(window);
    // The horizontal total without a numeric column raises a message box from inside the script,
    // so its answer is set beforehand.
    m_boxes.answer(IDOK);
    // The second script serves the dialog opened by the first one's click on the expression
    // button. That click returns only when the inner dialog is closed, so the first script then
    // sees the finished result.
    ModalRun run(std::vector<ModalRun::Script>{
        [&](kvDialog& d) {
            Click(d, Ids::kIdExpression);
            EXPECT_EQ(line.ColumnCount(), 0);
            Click(d, Ids::kIdHorzTotal);
            EXPECT_EQ(line.ColumnCount(), 0);
            EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
            d.OnCancel();
        },
        // The expression's set-up, cancelled while its column waits in the line.
        [&](kvDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Expression Setup");
            // The column is already in the line while its set-up is open. The count of 0 in the
            // outer script therefore proves a removal, not that nothing was ever inserted.
            EXPECT_EQ(line.ColumnCount(), 1);
            d.OnCancel();
        }});
    InsertColumnsDlg dialog(nullptr, *window);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The start has not moved, so a later add would again begin at the left edge.
    EXPECT_EQ(dialog.GetStart(), 0);
    ASSERT_EQ(m_boxes.asked().size(), 1U);
    EXPECT_EQ(m_boxes.asked()[0].text, "No numeric columns available for horizontal total.");
}

// Add Columns inserts before an index that moves on: the later columns shift by the gap and the new
// width, the governed cells and the horizontal-total references follow, and the dialog stays open.
// An expression not set up is taken out again, leaving starts, cells and references as before.
TEST_F(ColumnFieldDlgTest, AddColumnsShiftsTheLaterColumnsAndTakesOutAnExpressionNotSetUp) {
    DesignBuilder design;
    // The columns cover 0 to 2500, 3000 to 4000 and 4500 to 5500. The third becomes a horizontal
    // total that adds column 1, counted from 0.
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1000}, {"", 4500, 1000}});
    auto& record = dynamic_cast<IOColumnInstrClass&>(design.Last());
    IOColumnDefClass& total = *record.m_columnDefs[2];
    total.SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
    IOHorzTotalInfo term;
    term.SetColumn(1);
    term.SetAdd(true);
    total.m_horzTotals = {term};
    design.Amount({}, CellContributions(3));
    auto& amount = dynamic_cast<IOAmountInstrClass&>(design.Last());
    for (std::size_t i = 0; i < amount.m_amountCells.size(); ++i) {
        // The cells get the marks 10, 11 and 12, so that it can be seen which cell moved where
        // when a column is inserted.
        amount.m_amountCells[i]->SetColumnID(static_cast<unsigned short>(10 + i));
    }
    design.Blank();
    DesignWindow* window = OpenBuilt(design);
    ASSERT_NE(window, nullptr);
    MakeFirstCurrent(window);
    ColumnInstr& line = *ColumnLine(window);
    const int gap = ColumnInstr::ColumnGap(*window);
    // Reads the marks of the amount line, the second line of the design, anew at each call,
    // because an insertion changes the cells.
    auto marks = [&] {
        std::vector<int> ids;
        const auto& cells = dynamic_cast<IOAmountInstrClass&>(
                                *std::next(window->GetModel()->GetLines().begin())->get()->GetIOInstr())
                                .m_amountCells;
        ids.reserve(cells.size());
        for (const auto& cell : cells) {
            ids.push_back(cell->GetColumnID());
        }
        return ids;
    };
    // Gives the column indexes a horizontal total refers to. The total itself moves from index 2
    // to 3, so the caller passes its current index.
    auto terms = [&](int index) {
        std::vector<int> columns;
        for (const IOHorzTotalInfo& t : line.Column(index)->m_horzTotals) {
            columns.push_back(t.GetColumn());
        }
        return columns;
    };
    const std::string budget = get_field_name(kAccrualMethod, kBudgetFields, 0, false);
    // The width of the new column is known only after the insertion, and the checks after the
    // expression attempt need it again.
    int added = 0;
    ModalRun run(std::vector<ModalRun::Script>{
        [&](kvDialog& d) {
            auto& adding = dynamic_cast<AddColumnsDlg&>(d);
            Click(d, Ids::kIdBudget);
            Chooser(d).List()->SetCurSel(0);
            // IDOK is the "&Add" button in this dialog. It inserts and keeps the loop running,
            // unlike the other choosers, where it ends the dialog.
            Click(d, IDOK);
            EXPECT_TRUE(d.IsRunning());
            ASSERT_EQ(line.ColumnCount(), 4);
            added = line.Column(1)->GetWidth();
            EXPECT_EQ(line.Column(1)->GetGLField(), budget);
            // With a gap of 100 and a new width of 1000, the later columns would move from 3000 to
            // 4100 and from 4500 to 5600, and the next start would be 3700. Column 0 lies before
            // the insertion and stays.
            EXPECT_EQ(Starts(line), (std::vector<int>{0, 2600, 3000 + gap + added, 4500 + gap + added}));
            EXPECT_EQ(adding.GetInsertIndex(), 2);
            EXPECT_EQ(adding.GetStart(), 2600 + gap + added);
            // The column the total adds has moved from index 1 to 2, so the reference must follow
            // or it would point at the new budget column.
            EXPECT_EQ(terms(3), std::vector<int>{2});
            // A fresh cell with mark 0 is inserted at index 1, which keeps the old cells under the
            // columns they belonged to.
            EXPECT_EQ(marks(), (std::vector<int>{10, 0, 11, 12}));

            // The set-up opened by this click is cancelled by the second script. The checks repeat
            // those made after the budget field, because removal has to undo the shift, the new
            // cell and the changed reference together.
            Click(d, Ids::kIdExpression);
            EXPECT_TRUE(d.IsRunning());
            EXPECT_EQ(line.ColumnCount(), 4);
            EXPECT_EQ(Starts(line), (std::vector<int>{0, 2600, 3000 + gap + added, 4500 + gap + added}));
            EXPECT_EQ(adding.GetInsertIndex(), 2);
            EXPECT_EQ(adding.GetStart(), 2600 + gap + added);
            EXPECT_EQ(terms(3), std::vector<int>{2});
            EXPECT_EQ(marks(), (std::vector<int>{10, 0, 11, 12}));
            Click(d, IDCANCEL);
        },
        // The expression's set-up, cancelled while its column is counted in.
        [&](kvDialog& d) {
            // The four columns and the waiting expression make five, so the shift has already
            // happened when the set-up opens.
            EXPECT_EQ(line.ColumnCount(), 5);
            d.OnCancel();
        }});
    // Position 2600 and index 1 put new columns between the title, which ends at 2500, and the
    // balance column at 3000.
    AddColumnsDlg dialog(nullptr, *window, line.Record(), 2600, 1);
    // "&Done" is the IDCANCEL button here, so this result is normal even though the budget column
    // was kept. Callers cannot take it to mean that the design is unchanged.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(run.runs(), 2);
    // The kept column marks the design as modified despite the cancel result.
    EXPECT_TRUE(window->IsModified());
}

} // namespace
