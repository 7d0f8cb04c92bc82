/*
 * Runs the modal editor for one named expression. OnInitDialog turns the stored expression into
 * its display form and fills the controls; the buttons and the field list then insert text at the
 * edit's cursor. OnOK checks the display text with the evaluator, translates it back and writes
 * the caller's three variables together, so a refused or cancelled dialog leaves them untouched.
 * The accumulators loaded in the constructor serve both translations and the check, and the
 * selected field decides whether the budget lists are enabled and whether their values go into the
 * inserted token.
 */
#include "editor/expression_dlg.h"

#include <algorithm>
#include <memory>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "editor/best_fit_list_box.h"
#include "editor/design_window.h"
#include "engine/expression_evaluator.h"
#include "gl/field_pickers.h"
#include "gl/gl_field_descriptions.h"
#include "model/accumulator_collection.h"
#include "model/gl_field_codes.h"
#include "model/option_enums.h"
#include "platform/core/message_box.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/wait_cursor.h"

namespace {

using Ids = ColumnFieldDlg::ControlIds;
using ExprIds = ExpressionDlg::ExpressionIds;

// A drop-down list as the budget pickers fill it: each entry's number rides as its item data.
class ComboAdapter : public ZVComboBoxAdapter {
public:
    explicit ComboAdapter(kvComboBox* combo) : m_combo(combo) {}
    int AddString(const std::string& text) override { return m_combo->AddString(text); }
    void SetItemData(int index, long data) override {
        m_combo->setItemData(index, QVariant::fromValue<qlonglong>(data));
    }
    void SetCurSel(int index) override { m_combo->SetCurSel(index); }

private:
    kvComboBox* m_combo;
};

// Stored expressions break lines with CR LF, as the program's files always had them; the edit
// breaks them with LF alone, so that its positions are the evaluator's.
std::string without_carriage_returns(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped, so "a\r\nb" shrinks from four characters to
        // three while a CR standing alone is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out += text[i];
    }
    return out;
}

// The reverse step for storing: "a\nb" becomes "a\r\nb". It expects breaks of LF alone, because a
// CR already before an LF would be doubled.
std::string with_carriage_returns(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

} // namespace

// The three references are kept as members and written in OnOK, so the caller's variables must
// outlive the dialog.
ExpressionDlg::ExpressionDlg(QWidget* parent, DesignWindow& window, std::string& expression,
                             std::string& name, short& calculationOption)
    : ColumnFieldDlg(parent, kExpressionTemplate, window.GetGlm(), true, 0), m_window(window),
      m_expressionOut(expression), m_nameOut(name), m_calculationOut(calculationOption) {
    {
        // The inner block ends the wait cursor as soon as the accumulators are loaded, before the
        // controls are built.
        const kvWaitCursor wait;
        m_accums = std::make_unique<AccumulatorCollection>();
    }
    using platform::toQt;
    SetWindowText("Expression Setup");

    auto* nameLabel = new QLabel(toQt("&Name:"), this);
    auto* nameEdit = AddControl(kIdName, new QLineEdit(this));
    nameLabel->setBuddy(nameEdit);
    auto* exprLabel = new QLabel(toQt("E&xpression:"), this);
    m_edit = AddControl(kIdExpressionEdit, new QPlainTextEdit(this));
    m_edit->setTabChangesFocus(true);
    exprLabel->setBuddy(m_edit);

    auto* operators = new QHBoxLayout;
    struct Operator {
        int id;
        const char* caption;
        const char* text;
    };
    // The arithmetic operators carry a space on both sides and the parentheses none, so clicking +
    // after "A" gives "A + ".
    for (const Operator& op : {Operator{kIdPlus, "+", " + "}, Operator{kIdMinus, "-", " - "},
                               Operator{kIdTimes, "*", " * "}, Operator{kIdDivide, "/", " / "},
                               Operator{kIdOpenParen, "(", "("}, Operator{kIdCloseParen, ")", ")"}}) {
        operators->addWidget(AddButton(op.id, op.caption));
        // The text is copied into the handler, since the Operator entries are gone once the loop
        // ends.
        MapClicked(op.id, [this, text = std::string(op.text)] {
            ReplaceSelection(text);
            // The click moved the focus to the button; giving it back lets the user go on typing
            // after the inserted operator.
            TakeFocus(kIdExpressionEdit);
        });
    }
    operators->addStretch();

    auto* budgetBox = AddControl(kIdBudgetGroup, new QGroupBox(toQt("Budget information"), this));
    auto* budgetGrid = new QGridLayout(budgetBox);
    m_budgetType =
        AddControl(kIdBudgetType, new kvComboBox(kvComboBox::Style::DropDownList, false, budgetBox));
    m_yearOffset =
        AddControl(kIdYearOffset, new kvComboBox(kvComboBox::Style::DropDownList, false, budgetBox));
    auto* typeLabel = AddControl(kIdBudgetTypeLabel, new QLabel(toQt("&Type:"), budgetBox));
    auto* yearLabel = AddControl(kIdYearOffsetLabel, new QLabel(toQt("&Year offset:"), budgetBox));
    typeLabel->setBuddy(m_budgetType);
    yearLabel->setBuddy(m_yearOffset);
    budgetGrid->addWidget(typeLabel, 0, 0);
    budgetGrid->addWidget(m_budgetType, 0, 1);
    budgetGrid->addWidget(yearLabel, 1, 0);
    budgetGrid->addWidget(m_yearOffset, 1, 1);

    auto* calcBox = AddControl(kIdCalculationGroup, new QGroupBox(toQt("Calculation"), this));
    auto* calcColumn = new QVBoxLayout(calcBox);
    calcColumn->addWidget(
        AddControl(kIdCalculateThenAdd, new QRadioButton(toQt("Ca&lculate then add"), calcBox)));
    calcColumn->addWidget(
        AddControl(kIdAddThenCalculate, new QRadioButton(toQt("A&dd then calculate"), calcBox)));

    auto* buttons = new QVBoxLayout;
    QPushButton* ok = AddButton(IDOK, "&OK");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(AddButton(IDCANCEL, "Cancel"));
    buttons->addWidget(AddButton(IDHELP, "&Help"));
    buttons->addStretch();
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(nameEdit, 0, 1, 1, 3);
    grid->addWidget(exprLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_edit, 1, 1, 1, 3);
    grid->addLayout(operators, 2, 1, 1, 3);
    auto* fieldColumn = new QVBoxLayout;
    // The label, the list and the two radio groups placed from here on were not created in this
    // constructor; they are the base dialog's, fetched by their ids.
    fieldColumn->addWidget(GetDlgItem(kIdLabel));
    fieldColumn->addWidget(List());
    grid->addLayout(fieldColumn, 3, 0, 1, 2);
    auto* radioColumn = new QVBoxLayout;
    radioColumn->addWidget(GetDlgItem(kIdTypeGroup));
    radioColumn->addWidget(GetDlgItem(kIdMethodGroup));
    radioColumn->addStretch();
    grid->addLayout(radioColumn, 3, 2);
    auto* optionColumn = new QVBoxLayout;
    optionColumn->addWidget(budgetBox);
    optionColumn->addWidget(calcBox);
    optionColumn->addStretch();
    grid->addLayout(optionColumn, 3, 3);
    grid->addLayout(buttons, 0, 4, 4, 1);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 2);

    // The tab order follows the template: name, expression, operators, field list, radios, options.
    const std::vector<int> order = {kIdName,
                                    kIdExpressionEdit,
                                    kIdPlus,
                                    kIdMinus,
                                    kIdTimes,
                                    kIdDivide,
                                    kIdOpenParen,
                                    kIdCloseParen,
                                    Ids::kIdList,
                                    Ids::kIdBalance,
                                    Ids::kIdBudget,
                                    Ids::kIdCashFlow,
                                    Ids::kIdMonthly,
                                    Ids::kIdUserDefined,
                                    Ids::kIdAccumulators,
                                    Ids::kIdAccrual,
                                    Ids::kIdCash,
                                    kIdBudgetType,
                                    kIdYearOffset,
                                    kIdCalculateThenAdd,
                                    kIdAddThenCalculate,
                                    IDOK,
                                    IDCANCEL,
                                    IDHELP};
    // Qt sets the order pair by pair, so each pair starts with the control that ended the one
    // before. The controls named in the list must exist by now.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(GetDlgItem(order[i - 1]), GetDlgItem(order[i]));
    }

    // Moving through the list can switch between fields with and without budget information, so
    // the two budget lists are enabled anew at each change of row.
    connect(List(), &QListWidget::currentRowChanged, this, [this](int) { UpdateBudgetControls(); });
}

ExpressionDlg::~ExpressionDlg() = default;

bool ExpressionDlg::OnInitDialog() {
    ColumnFieldDlg::OnInitDialog();
    // The dialog edits its own copies of the name and the calculation choice; UpdateData(false) at
    // the end shows them, so both must be set before it.
    m_name = m_nameOut;
    std::string shown = m_expressionOut;
    // True translates from the stored form to the display form; OnOK passes false for the way
    // back.
    translate_expression(true, shown, Glm(), m_accums.get());
    m_edit->setPlainText(platform::toQt(without_carriage_returns(shown)));
    // The radio index runs opposite to the option's number: option 1, calculate then add, is
    // button 0. A value other than kAddThenCalculate also selects button 0.
    m_calculationRadio = m_calculationOut != kAddThenCalculate ? 0 : 1;
    ComboAdapter types(m_budgetType);
    fill_budget_types_combo(&types);
    ComboAdapter years(m_yearOffset);
    fill_budget_years_combo(&years);
    // The lists are filled by now, and this sets their enabled state for the field selected at
    // opening.
    UpdateBudgetControls();
    ShowDlgItem(Ids::kIdUserDefined, false);
    UpdateData(false);
    return true;
}

void ExpressionDlg::DoDataExchange(kvDataExchange& dx) {
    ColumnFieldDlg::DoDataExchange(dx);
    DDX_Text(dx, kIdName, m_name);
    DDX_Radio(dx, kIdCalculateThenAdd, m_calculationRadio);
}

bool ExpressionDlg::BudgetInfoApplies() const {
    if (GetFieldType() == kBudgetFields) {
        return true;
    }
    const int selected = SelectedIndex();
    // Among the monthly fields the answer depends on the selected one, so without a selection it
    // is false; for budget fields the type alone decides and the selection is not looked at.
    return GetFieldType() == kMonthlyFields && selected >= 0 &&
           is_monthly_forecasted_field(GetFieldName(selected));
}

void ExpressionDlg::UpdateBudgetControls() {
    const bool budget = BudgetInfoApplies();
    for (int id : {kIdBudgetType, kIdBudgetTypeLabel, kIdYearOffset, kIdYearOffsetLabel}) {
        EnableDlgItem(id, budget);
    }
}

// Refilling the list can change the field type as well as the selection, and BudgetInfoApplies
// depends on both.
void ExpressionDlg::OnListFilled() {
    UpdateBudgetControls();
}

// Builds the token from the shown description, not the field code, because the edit holds the
// display form. With description Net Sales, type Original and year offset -1 the result is "Net
// Sales"["Original",-1]; where no budget information applies it is just "Net Sales". Without a
// selection it is empty, and OnListDoubleClick then inserts nothing.
std::string ExpressionDlg::FieldToken() const {
    const int selected = SelectedIndex();
    if (selected < 0) {
        return {};
    }
    std::string token = "\"" + List()->GetText(selected) + "\"";
    if (BudgetInfoApplies()) {
        const int type = m_budgetType->GetCurSel();
        const std::string typeText = type >= 0 ? m_budgetType->GetLBText(type) : std::string();
        const int year = m_yearOffset->GetCurSel();
        // The offset comes from the item data set by ComboAdapter, not from the entry's text or
        // position; with no entry selected it is 0.
        const long long offset = year >= 0 ? m_yearOffset->itemData(year).toLongLong() : 0;
        token += "[\"" + typeText + "\"," + std::to_string(offset) + "]";
    }
    return token;
}

void ExpressionDlg::OnListDoubleClick() {
    const std::string token = FieldToken();
    if (!token.empty()) {
        ReplaceSelection(token);
    }
}

void ExpressionDlg::ReplaceSelection(const std::string& text) {
    // One edit block per insertion, so that Undo takes back the last one alone.
    QTextCursor cursor = m_edit->textCursor();
    cursor.beginEditBlock();
    cursor.insertText(platform::toQt(text));
    cursor.endEditBlock();
    // textCursor() returned a copy, so the edit's own caret moves behind the new text only when
    // the cursor is set back.
    m_edit->setTextCursor(cursor);
}

std::string ExpressionDlg::ExpressionText() const {
    return platform::fromQt(m_edit->toPlainText());
}

void ExpressionDlg::SelectRange(int from, int to) {
    // The evaluator's positions may point past the text (its end); keep them inside it.
    const int length = static_cast<int>(m_edit->toPlainText().size());
    // With a text of 10 characters, a range of 8 to 12 becomes 8 to 10, and one lying wholly past
    // the end becomes an empty selection at 10.
    from = std::clamp(from, 0, length);
    to = std::clamp(to, 0, length);
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(from);
    // The first setPosition drops the old selection and sets the anchor; KeepAnchor then stretches
    // the selection from there to the end position.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void ExpressionDlg::OnOK() {
    // Brings the name and the radio choice from the controls into the members, which the checks
    // and the write-back below read. A failure here, like the refusals that follow, returns
    // without ending the dialog, so the user can correct the input.
    if (!UpdateData(true)) {
        return;
    }
    if (m_name.empty()) {
        TakeFocus(kIdName);
        AfxMessageBox("Expression must have a name.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The evaluator gets the very text the edit shows, with LF line breaks, so that the error
    // positions it reports can be used as a selection in the edit.
    const std::string text = ExpressionText();
    ExpressionEvaluator evaluator(text, Glm(), false);
    if (!evaluator.Valid(nullptr, m_accums.get(), ExpressionEvaluator::kDisplayForm,
                         ExpressionEvaluator::kCurrentSyntax)) {
        short mark = 0;
        short errorPos = 0;
        const std::string message = evaluator.GetError(mark, errorPos);
        TakeFocus(kIdExpressionEdit);
        // The selection is made before the message box opens, so the offending part is already
        // marked while the user reads the message.
        SelectRange(mark, errorPos);
        AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The translation works on a copy and only after the check has passed, so the edit keeps its
    // display form.
    std::string stored = text;
    translate_expression(false, stored, Glm(), m_accums.get());
    // The CRs go back in last, after the translation, to match the line breaks of stored
    // expressions.
    m_expressionOut = with_carriage_returns(stored);
    m_nameOut = m_name;
    // Turns the radio index back into the option's number, undoing the mapping made in
    // OnInitDialog.
    m_calculationOut = m_calculationRadio == 0 ? kCalculateThenAdd : kAddThenCalculate;
    EndDialog(IDOK);
}
