#pragma once

#include <string>

#include "editor/column_field_dlg.h"

class DesignWindow;
class QPlainTextEdit;
class kvComboBox;

// "Expression Setup": a named expression over GL fields, budgets, accumulators and numbers, for an
// expression column or an amount cell. The user writes it with quoted field descriptions (a double
// click in the field list inserts one), operators and numbers; OK checks it with the statement
// engine's evaluator and hands it back in its stored form (field codes, one-digit budget types).
//
// Run modally: the caller's expression, name and calculation option are read when the dialog opens
// and written back only when it ends with OK.
class ExpressionDlg : public ColumnFieldDlg {
    Q_OBJECT
public:
    enum ExpressionIds : int {
        kIdBudgetType = 1470,
        kIdBudgetTypeLabel = 1480,
        kIdYearOffset = 1490,
        kIdYearOffsetLabel = 1500,
        kIdName = 1600,
        kIdExpressionEdit = 1610,
        kIdPlus = 1620,
        kIdMinus = 1630,
        kIdTimes = 1640,
        kIdDivide = 1650,
        kIdOpenParen = 1660,
        kIdCloseParen = 1670,
        kIdCalculateThenAdd = 1680,
        kIdAddThenCalculate = 1690,
        kIdBudgetGroup = 1700,
        kIdCalculationGroup = 1750,
    };

    // `expression` is in its stored form; `calculationOption` is 1 (calculate then add) or 0 (add
    // then calculate). The folder's accumulators are read here, under the wait cursor.
    ExpressionDlg(QWidget* parent, DesignWindow& window, std::string& expression, std::string& name,
                  short& calculationOption);
    ~ExpressionDlg() override;

    bool OnInitDialog() override;
    // Refuses an empty name or an expression the evaluator rejects (its message, the offending text
    // selected); otherwise writes the caller's values and ends with IDOK.
    void OnOK() override;

    // Whether the budget type and year offset go with the field selected in the list: a budget
    // field, or a forecasted monthly field.
    bool BudgetInfoApplies() const;
    // The token a double click inserts for the selected field: "description", followed by
    // ["budget type",offset] when the budget information applies.
    std::string FieldToken() const;

    QPlainTextEdit* ExpressionEdit() const { return m_edit; }
    DesignWindow& Window() const { return m_window; }

protected:
    void DoDataExchange(kvDataExchange& dx) override;
    void OnListDoubleClick() override;
    void OnListFilled() override;

private:
    // Replaces the expression edit's selection with `text` (undoable).
    void ReplaceSelection(const std::string& text);
    void UpdateBudgetControls();
    // The expression edit's text, and the selection of [from, to) clamped to it.
    std::string ExpressionText() const;
    void SelectRange(int from, int to);

    DesignWindow& m_window;
    std::string& m_expressionOut;
    std::string& m_nameOut;
    short& m_calculationOut;
    std::string m_name;
    int m_calculationRadio = 0;
    QPlainTextEdit* m_edit = nullptr;
    kvComboBox* m_budgetType = nullptr;
    kvComboBox* m_yearOffset = nullptr;
};
