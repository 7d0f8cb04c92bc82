#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

#include "editor/best_fit_list_box.h"
#include "editor/column_instr.h"
#include "editor/expression_dlg.h"
#include "gl/gl_field_descriptions.h"
#include "gl/gl_field_tables.h"
#include "model/accumulator.h"
#include "model/accumulator_collection.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/option_enums.h"
#include "platform/core/plugin_registry.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/qt_text.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::DesignBuilder;
using testsupport::ModalRun;
using Ids = ColumnFieldDlg::ControlIds;
using ExprIds = ExpressionDlg::ExpressionIds;

// A company with budget types 1 "Original" and 3 "Revised" and two accumulators, and a design open
// on it; the GL module is loaded for the choosers' calendar question.
class ExpressionDlgTest : public editortest::EditorTest {
protected:
    ExpressionDlgTest() {
        EXPECT_NE(platform::xdll_load_module("LEDGCORE"), 0);
        testsupport::LedgerBuilder(m_company.folder())
            .Key({0, 0, 0}, 4)
            .Company(1)
            .BudgetType(1, "Original")
            .BudgetType(3, "Revised")
            .Build();
        AccumulatorCollection accums;
        for (const char* name : {"Sales", "Payroll"}) {
            accums.m_accumulators.push_back(
                std::make_unique<Accumulator>(name, std::string("about ") + name));
        }
        EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
        DesignBuilder design;
        design.Column({{"ACRBAL", 0, 1000}}).Blank();
        m_window = WriteAndShow(design, "EXPR", 800, 600);
    }
    ~ExpressionDlgTest() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
        platform::xdll_unregister_module("LEDGCORE");
    }

    // Runs the dialog on the caller's values through `script`; answers how it ended.
    int Run(const std::function<void(ExpressionDlg&)>& script) {
        ModalRun run([&](kvDialog& d) { script(dynamic_cast<ExpressionDlg&>(d)); });
        ExpressionDlg dialog(nullptr, *m_window, m_expression, m_name, m_calculation);
        return dialog.DoModal();
    }
    static std::string Text(const ExpressionDlg& d) {
        return platform::fromQt(d.ExpressionEdit()->toPlainText());
    }
    static std::string Selected(const ExpressionDlg& d) {
        return platform::fromQt(d.ExpressionEdit()->textCursor().selectedText());
    }
    static void SetText(ExpressionDlg& d, const std::string& text) {
        d.ExpressionEdit()->setPlainText(platform::toQt(text));
    }
    static void Click(kvDialog& d, int id) {
        auto* button = d.GetDlgItemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // Selects the list entry `text` and double-clicks it.
    static void DoubleClick(ExpressionDlg& d, const std::string& text) {
        BestFitListBox* list = d.List();
        const int index = list->FindStringExact(-1, text);
        ASSERT_GE(index, 0) << text;
        list->SetCurSel(index);
        emit list->itemDoubleClicked(list->item(index));
    }
    // The folder's accumulator names in the collection's order.
    static std::vector<std::string> Accumulators() {
        AccumulatorCollection accums;
        std::vector<std::string> names;
        for (const auto& accum : accums.m_accumulators) {
            names.push_back(accum->GetAccumName());
        }
        return names;
    }
    static bool Enabled(kvDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }
    static std::vector<std::string> Items(const BestFitListBox& list) {
        std::vector<std::string> items;
        items.reserve(static_cast<std::size_t>(list.GetCount()));
        for (int i = 0; i < list.GetCount(); ++i) {
            items.push_back(list.GetText(i));
        }
        return items;
    }

    DesignWindow* m_window = nullptr;
    std::string m_expression;
    std::string m_name;
    short m_calculation = kCalculateThenAdd;
};

// The field list leaves the four identity fields out of the balance fields and offers the folder's
// accumulators; the user-defined radio is hidden. The budget controls go with budget fields and
// forecasted monthly fields only.
TEST_F(ExpressionDlgTest, ListsFieldsWithoutIdentityAndOffersAccumulatorsAndBudgetControls) {
    ASSERT_NE(m_window, nullptr);
    const int result = Run([&](ExpressionDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Expression Setup");
        const std::vector<std::string> balance = Items(*d.List());
        ASSERT_FALSE(balance.empty());
        for (const char* identity : {"Account", "Account title", "Owner account", "Base account"}) {
            EXPECT_EQ(d.List()->FindStringExact(-1, identity), -1) << identity;
        }
        EXPECT_EQ(balance.front(),
                  get_field_description(get_field_name(kAccrualMethod, kIdentityAndBalanceFields,
                                                       kIdentityFieldCount, d.HasThirteenPeriods()),
                                        m_window->GetGlm(), nullptr));
        EXPECT_TRUE(d.GetDlgItem(Ids::kIdUserDefined)->isHidden());
        EXPECT_FALSE(d.GetDlgItem(Ids::kIdAccumulators)->isHidden());
        EXPECT_EQ(d.GetDlgItemText(Ids::kIdAccumulators), "&Accumulators");
        EXPECT_FALSE(Enabled(d, ExprIds::kIdBudgetType));

        Click(d, Ids::kIdAccumulators);
        EXPECT_EQ(Items(*d.List()), Accumulators());

        Click(d, Ids::kIdBudget);
        for (int id : {ExprIds::kIdBudgetType, ExprIds::kIdBudgetTypeLabel, ExprIds::kIdYearOffset,
                       ExprIds::kIdYearOffsetLabel}) {
            EXPECT_TRUE(Enabled(d, id)) << id;
        }
        auto* types = d.GetDlgItemAs<kvComboBox>(ExprIds::kIdBudgetType);
        ASSERT_EQ(types->GetCount(), 2);
        EXPECT_EQ(types->GetLBText(0), "Original");
        EXPECT_EQ(d.GetDlgItemAs<kvComboBox>(ExprIds::kIdYearOffset)->GetWindowText(), "0");

        Click(d, Ids::kIdMonthly);
        d.List()->SetCurSel(d.List()->FindStringExact(-1, "Month 1 actual"));
        EXPECT_FALSE(Enabled(d, ExprIds::kIdBudgetType));
        d.List()->SetCurSel(d.List()->FindStringExact(-1, "Month 1 forecast"));
        EXPECT_TRUE(Enabled(d, ExprIds::kIdBudgetType));
        d.OnCancel();
    });
    EXPECT_EQ(result, IDCANCEL);
}

// A double click puts the quoted description in place of the selection, with the budget keys of the
// chosen type and offset where they apply; the operator buttons do the same with their text. Each
// insertion can be undone.
TEST_F(ExpressionDlgTest, DoubleClickAndOperatorsReplaceTheSelection) {
    ASSERT_NE(m_window, nullptr);
    Run([&](ExpressionDlg& d) {
        SetText(d, "X");
        d.ExpressionEdit()->selectAll();
        Click(d, Ids::kIdBudget);
        DoubleClick(d, "Annual budget");
        EXPECT_EQ(Text(d), "\"Annual budget\"[\"Original\",0]");

        Click(d, ExprIds::kIdMinus);
        d.GetDlgItemAs<kvComboBox>(ExprIds::kIdBudgetType)->SetCurSel(1);
        auto* years = d.GetDlgItemAs<kvComboBox>(ExprIds::kIdYearOffset);
        years->SetCurSel(years->FindStringExact(-1, "-1"));
        Click(d, Ids::kIdMonthly);
        DoubleClick(d, "Month 2 forecast");
        Click(d, ExprIds::kIdTimes);
        DoubleClick(d, "Month 2 actual");
        EXPECT_EQ(Text(d), "\"Annual budget\"[\"Original\",0] - \"Month 2 forecast\"[\"Revised\",-1] * "
                           "\"Month 2 actual\"");
        EXPECT_EQ(d.focusWidget(), d.ExpressionEdit());

        d.ExpressionEdit()->undo();
        EXPECT_EQ(Text(d), "\"Annual budget\"[\"Original\",0] - \"Month 2 forecast\"[\"Revised\",-1] * ");

        SetText(d, "a");
        d.ExpressionEdit()->selectAll();
        for (int id : {ExprIds::kIdPlus, ExprIds::kIdDivide, ExprIds::kIdOpenParen, ExprIds::kIdCloseParen}) {
            Click(d, id);
        }
        EXPECT_EQ(Text(d), " +  / ()");
        d.OnCancel();
    });
}

// OK refuses, and the dialog stays open with the caller's values untouched: an empty name (focus in
// the name), and any text the evaluator rejects (its message, the offending text selected, focus in
// the expression).
TEST_F(ExpressionDlgTest, OkRefusesAnEmptyNameAndARejectedExpression) {
    ASSERT_NE(m_window, nullptr);
    struct Case {
        const char* name;
        const char* text;
        const char* message;
        const char* selected;
        int focus;
    };
    const Case cases[] = {
        {"", "\"Current balance\"", "Expression must have a name.", "", ExprIds::kIdName},
        {"Net", "", "Empty expression.  Please enter an expression.", "", ExprIds::kIdExpressionEdit},
        // The range runs from the end of the last good token to the end of the bad one.
        {"Net", "\"Current balance\" + \"No such field\" * 2",
         "Field \"No such field\" not found. Please enter a valid field.", " \"No such field\"",
         ExprIds::kIdExpressionEdit},
        {"Net", "\"Current balance\" +", "Please enter a field or a number after a +.", "",
         ExprIds::kIdExpressionEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_expression = "\"ACRBAL\"";
        m_name = "Before";
        m_boxes.answer(IDOK);
        const std::size_t asked = m_boxes.asked().size();
        const int result = Run([&](ExpressionDlg& d) {
            d.SetDlgItemText(ExprIds::kIdName, c.name);
            SetText(d, c.text);
            Click(d, IDOK);
            EXPECT_TRUE(d.IsRunning());
            EXPECT_EQ(d.focusWidget(), d.GetDlgItem(c.focus));
            EXPECT_EQ(Selected(d), c.selected);
            d.OnCancel();
        });
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(m_boxes.asked().size(), asked + 1);
        EXPECT_EQ(m_boxes.lastText(), c.message);
        EXPECT_EQ(m_boxes.asked().back().style & MB_ICONMASK, MB_ICONINFORMATION);
        EXPECT_EQ(m_expression, "\"ACRBAL\"");
        EXPECT_EQ(m_name, "Before");
    }
}

// A stored expression opens in its display form with its calculation option, and OK hands it back
// in its stored form with the name and the option chosen; lines keep their CR LF breaks.
TEST_F(ExpressionDlgTest, OpensInDisplayFormAndStoresTheStoredForm) {
    ASSERT_NE(m_window, nullptr);
    const std::string stored = "\"ACRBAL\" + \"BAANN\"[2,-1] * 2\r\n- \"Sales\"";
    struct Case {
        short option;
        int clicked; // the calculation radio the user clicks, 0 for none
        short result;
    };
    const Case cases[] = {
        {kAddThenCalculate, 0, kAddThenCalculate},
        {kCalculateThenAdd, 0, kCalculateThenAdd},
        {kAddThenCalculate, ExprIds::kIdCalculateThenAdd, kCalculateThenAdd},
        {kCalculateThenAdd, ExprIds::kIdAddThenCalculate, kAddThenCalculate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        m_expression = stored;
        m_name = "Margin";
        m_calculation = c.option;
        const int result = Run([&](ExpressionDlg& d) {
            EXPECT_EQ(Text(d), "\"Current balance\" + \"Annual budget\"[\"Revised\",-1] * 2\n- \"Sales\"");
            EXPECT_EQ(d.GetDlgItemText(ExprIds::kIdName), "Margin");
            const int shown =
                c.option == kCalculateThenAdd ? ExprIds::kIdCalculateThenAdd : ExprIds::kIdAddThenCalculate;
            EXPECT_EQ(d.IsDlgButtonChecked(shown), 1);
            if (c.clicked != 0) {
                Click(d, c.clicked);
            }
            d.SetDlgItemText(ExprIds::kIdName, "Gross margin");
            Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(m_expression, stored);
        EXPECT_EQ(m_name, "Gross margin");
        EXPECT_EQ(m_calculation, c.result);
    }
}

// Insert Columns sets an expression column up in this dialog: answered OK, the column is counted in
// with the expression in its stored form, its name and calculation option, and the line saved and
// read back with the model's reader holds them.
TEST_F(ExpressionDlgTest, InsertColumnsCountsInAnExpressionSetUp) {
    DesignBuilder design;
    design.Column({}).Blank();
    DesignWindow* window = WriteAndShow(design, "INSERT", 800, 600);
    ASSERT_NE(window, nullptr);
    auto first = window->GetModel()->GetLines().begin();
    window->SetCurrentLine(first, first);
    auto& line = dynamic_cast<ColumnInstr&>(**first);
    ModalRun run(std::vector<ModalRun::Script>{[&](kvDialog& d) {
                                                   Click(d, Ids::kIdExpression);
                                                   EXPECT_EQ(line.ColumnCount(), 1);
                                                   EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
                                                   d.OnOK();
                                               },
                                               [&](kvDialog& d) {
                                                   auto& expression = dynamic_cast<ExpressionDlg&>(d);
                                                   d.SetDlgItemText(ExprIds::kIdName, "Double");
                                                   SetText(expression,
                                                           "\"Current balance\" * 2 - \"Payroll\"");
                                                   Click(d, ExprIds::kIdAddThenCalculate);
                                                   Click(d, IDOK);
                                               }});
    InsertColumnsDlg dialog(nullptr, *window);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(run.runs(), 2);
    ASSERT_EQ(line.ColumnCount(), 1);
    IOColumnDefClass& column = *line.Column(0);
    EXPECT_TRUE(column.IsExpressionColumn());
    EXPECT_EQ(dialog.GetStart(), ColumnInstr::ColumnGap(*window) + column.GetWidth());

    window->SetModified();
    ASSERT_EQ(window->WriteDesign("INSERT"), 0);
    Close(window);
    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("INSERT", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    const auto& columns = dynamic_cast<IOColumnInstrClass&>(*back->m_body.at(0));
    ASSERT_EQ(columns.m_columnDefs.size(), 1U);
    IOColumnDefClass& stored = *columns.m_columnDefs[0];
    EXPECT_EQ(stored.GetColumnDefType(), IOColumnDefClass::ExpressionColumn);
    EXPECT_EQ(stored.GetExpression(nullptr), "\"ACRBAL\" * 2 - \"Payroll\"");
    EXPECT_EQ(stored.GetExpressionName(), "Double");
    EXPECT_EQ(stored.GetCalculationOpt(), kAddThenCalculate);
}

} // namespace
