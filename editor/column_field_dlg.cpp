/*
 * Lets the user pick a ledger field from a list, for a range, for an existing column, or for new
 * columns of a report line. A shared base fills the list from the chosen field type, accounting
 * method and period setting, and turns a selected row back into a field name with the same three
 * values, so both sides must use the same state. Start-up settles that state before the first
 * fill, and radio clicks change it and refill. The two column-adding dialogs share one flow that
 * makes a column, sets it up when needed, and then counts it in or takes it out through steps each
 * dialog supplies.
 */
#include "editor/column_field_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/best_fit_list_box.h"
#include "editor/column_instr.h"
#include "editor/design_units.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/expression_dlg.h"
#include "editor/horizontal_total_dlg.h"
#include "gl/field_pickers.h"
#include "gl/fiscal_entity.h"
#include "gl/gl_field_tables.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "model/io_column_def_class.h"
#include "platform/core/message_box.h"
#include "platform/kvio/kvio_control.h"
#include "platform/ledgcore_api.h"
#include "platform/ui/kv_help.h"
#include "platform/ui/qt_text.h"

namespace {

using Ids = ColumnFieldDlg::ControlIds;

// The company control setting in which both accounting methods can be chosen.
constexpr short kAccrualAndCash = 3;

// The field type of a checked type radio; each layout orders its radios differently, so the
// mapping goes by control id.
ZVColumnFieldTypes type_of_radio(int id) {
    // The balance radio has no case of its own and is covered by the default, as is an id not
    // listed here. User-defined fields travel as kFieldNotFound, which is passed to the list
    // filler like the other types.
    switch (id) {
    case Ids::kIdBudget:
        return kBudgetFields;
    case Ids::kIdCashFlow:
        return kDebitAndDerivedFields;
    case Ids::kIdMonthly:
        return kMonthlyFields;
    case Ids::kIdUserDefined:
        return kFieldNotFound;
    case Ids::kIdAccumulators:
        return kAccumulatorFields;
    default:
        return kIdentityAndBalanceFields;
    }
}

} // namespace

ColumnFieldDlg::ColumnFieldDlg(QWidget* parent, unsigned templateId, const GlmDataFile* glm,
                               bool skipIdentity, unsigned helpId)
    : kvDialog(templateId, parent), m_glm(glm), m_skipIdentity(skipIdentity), m_helpId(helpId) {
    using platform::toQt;
    // A template id that is neither of these two gets the insert-columns layout.
    const bool change = templateId == kChangeColumnFieldTemplate;
    const bool expression = templateId == kExpressionTemplate;
    if (!expression) {
        SetWindowText(change ? "Change Column Field" : "Insert Columns");
    }
    const char* label = expression ? "Fi&eld:"
                        : change   ? "Se&lect the field to be used for the column:"
                                   : "Se&lect the field to be used for a column:";
    AddControl(kIdLabel, new QLabel(toQt(label), this));
    m_list = AddControl(kIdList, new BestFitListBox(this));
    static_cast<QLabel*>(GetDlgItem(kIdLabel))->setBuddy(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnListDoubleClick(); });

    auto* typeBox = AddControl(kIdTypeGroup, new QGroupBox(toQt("Field type"), this));
    auto* typeColumn = new QVBoxLayout(typeBox);
    struct Radio {
        int id;
        const char* text;
    };
    // The accumulator radio stands before the user-defined one in the change layout, after it in
    // the expression layout, and is left out of the insert layout. OnTypeClicked still asks for
    // its id there, so it relies on IsDlgButtonChecked not returning 1 for a control that was
    // never added.
    std::vector<Radio> radios = {{kIdBalance, "&Balance fields"},
                                 {kIdBudget, "B&udget fields"},
                                 {kIdCashFlow, "Cash &flow fields"},
                                 {kIdMonthly, "&Monthly fields"}};
    if (change) {
        radios.push_back({kIdAccumulators, "&Accumulators"});
    }
    radios.push_back({kIdUserDefined, expression ? "U&ser-defined fields" : "U&ser defined fields"});
    if (expression) {
        radios.push_back({kIdAccumulators, "&Accumulators"});
    }
    // Qt makes radio buttons with the same parent exclusive. The separate group boxes as parents
    // therefore keep the type choice and the method choice independent of each other.
    for (const Radio& radio : radios) {
        typeColumn->addWidget(AddControl(radio.id, new QRadioButton(toQt(radio.text), typeBox)));
        MapClicked(radio.id, [this] { OnTypeClicked(); });
    }
    auto* methodBox = AddControl(kIdMethodGroup, new QGroupBox(toQt("Accounting method"), this));
    auto* methodColumn = new QVBoxLayout(methodBox);
    methodColumn->addWidget(AddControl(kIdAccrual, new QRadioButton(toQt("Acc&rual"), methodBox)));
    methodColumn->addWidget(AddControl(kIdCash, new QRadioButton(toQt("&Cash"), methodBox)));
    MapClicked(kIdAccrual, [this] { OnMethodClicked(); });
    MapClicked(kIdCash, [this] { OnMethodClicked(); });
    if (expression) {
        // The expression dialog places these among its own controls and makes its own buttons.
        return;
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(GetDlgItem(kIdLabel), 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0, 3, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(typeBox);
    // These buttons get no handler here: ColumnAddingDlg connects these two and InsertColumnsDlg
    // connects kIdAdd. A dialog that uses the insert layout without connecting them has to hide
    // them, as AccumFieldDlg does.
    if (!change) {
        side->addWidget(AddButton(kIdExpression, "E&xpression..."));
        side->addWidget(AddButton(kIdHorzTotal, "Horizontal &Total..."));
    }
    side->addWidget(methodBox);
    side->addStretch();
    grid->addLayout(side, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (!change) {
        buttons->addWidget(AddButton(kIdAdd, "&Add"));
    }
    QPushButton* ok = AddButton(IDOK, change ? "&OK" : "&Done");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(AddButton(IDCANCEL, "Cancel"));
    buttons->addWidget(AddButton(IDHELP, "&Help"));
    grid->addLayout(buttons, 4, 0, 1, 2);
    // OnOK is called when the button is clicked, long after construction, so the override of the
    // derived dialog runs.
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
}

ColumnFieldDlg::~ColumnFieldDlg() = default;

// Overrides call this first and then adjust captions and visibility, because it hides controls,
// fills the list and sets the radios itself.
bool ColumnFieldDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    m_help = std::make_unique<kvHelp>(*this, m_helpId);
    m_fieldType = kIdentityAndBalanceFields;

    xcControlDef control;
    xc_get_control_def(control);
    // With a setting of 3 the radios stay visible and accrual is preselected. With any other
    // setting the method is fixed and the group is hidden: 1 gives accrual, everything else gives
    // cash.
    if (control.accounting_method == kAccrualAndCash) {
        m_method = kAccrualMethod;
        m_methodRadio = 0;
    } else {
        m_method = control.accounting_method == 1 ? kAccrualMethod : kCashMethod;
        ShowDlgItem(kIdAccrual, false);
        ShowDlgItem(kIdCash, false);
        ShowDlgItem(kIdMethodGroup, false);
    }

    // The twelve-period tables only for a company with one fiscal calendar without a thirteenth
    // period; without the fiscal-entity object the thirteen-period tables are the safe default.
    m_thirteenPeriods = true;
    // A missing ledger file, a failed Open, a level other than 1 or a thirteenth period all leave
    // the flag true. It has to be settled before FillList, and GetFieldName passes the same flag
    // so that a row number finds the name that was listed in that row.
    if (FiscalEntityPtr entity = make_fiscal_entity(); entity && m_glm != nullptr) {
        if (entity->Open(static_cast<unsigned short>(m_glm->GetFileNumber()), "", 0) &&
            entity->GetLevel() == 1 && entity->HasPeriod13() == 0) {
            m_thirteenPeriods = false;
        }
    }

    FillList();
    m_typeRadio = 0;
    // The user-defined choice starts hidden in each layout, although its radio is always created.
    ShowDlgItem(kIdUserDefined, false);
    UpdateData(false);
    return true;
}

// The list does not work from these two members. The click handlers read the buttons by id and
// keep the result in m_fieldType and m_method.
void ColumnFieldDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Radio(dx, kIdBalance, m_typeRadio);
    DDX_Radio(dx, kIdAccrual, m_methodRadio);
}

// Accumulators() is asked only when accumulators are to be listed, so a collection that is created
// on demand is not created for the other types. OnListFilled runs last, when the rows are in
// place.
void ColumnFieldDlg::FillList() {
    m_list->ResetContent();
    const AccumulatorCollection* accums = m_fieldType == kAccumulatorFields ? Accumulators() : nullptr;
    ListBoxFiller adapter(m_list);
    fill_field_list_box(m_method, m_fieldType, &adapter, m_glm, m_skipIdentity, m_thirteenPeriods, accums);
    OnListFilled();
}

// One handler serves all type radios: it looks for the checked one instead of being told which was
// clicked. If none is checked, the type falls back to identity and balance fields.
void ColumnFieldDlg::OnTypeClicked() {
    ZVColumnFieldTypes type = kIdentityAndBalanceFields;
    for (int id : {kIdBalance, kIdBudget, kIdCashFlow, kIdMonthly, kIdUserDefined, kIdAccumulators}) {
        if (IsDlgButtonChecked(id) == 1) {
            type = type_of_radio(id);
            break;
        }
    }
    // A refill empties the list first, so a click on the type already shown must not cause one, or
    // the user's selection would be lost.
    if (type != m_fieldType) {
        m_fieldType = type;
        FillList();
    }
}

// Whatever is not accrual counts as cash. As with the type, only a real change refills the list.
void ColumnFieldDlg::OnMethodClicked() {
    const ZVAccountingMethods method = IsDlgButtonChecked(kIdAccrual) == 1 ? kAccrualMethod : kCashMethod;
    if (method != m_method) {
        m_method = method;
        FillList();
    }
}

int ColumnFieldDlg::SelectedIndex() const {
    return m_list->GetCurSel();
}

// Accumulators have no field name and give an empty string; callers have to identify them by the
// list text.
std::string ColumnFieldDlg::GetFieldName(int index) const {
    if (m_fieldType == kAccumulatorFields) {
        return {};
    }
    // The list leaves the identity fields out when asked to: its entries start past them.
    const int offset = m_skipIdentity && m_fieldType == kIdentityAndBalanceFields ? kIdentityFieldCount : 0;
    // A negative index, meaning no selection, goes through unchanged: adding the offset to -1
    // would turn it into the number of a real field. With the identity fields left out, row 0
    // becomes kIdentityFieldCount, the first field after them.
    return get_field_name(m_method, m_fieldType, index < 0 ? index : index + offset, m_thirteenPeriods);
}

void ColumnFieldDlg::OnOK() {
    m_description = m_list->GetText(SelectedIndex());
    kvDialog::OnOK();
}

// Borrows the insert-columns layout, which OnInitDialog then strips down. The true argument keeps
// identity fields out of the list.
AccumFieldDlg::AccumFieldDlg(QWidget* parent, const GlmDataFile* glm)
    : ColumnFieldDlg(parent, kInsertColumnsTemplate, glm, true, 1340) {}

bool AccumFieldDlg::OnInitDialog() {
    ColumnFieldDlg::OnInitDialog();
    SetWindowText("Accumulator GL Field");
    SetDlgItemText(kIdLabel, "Select the field to be used for the range:");
    ShowDlgItem(kIdAdd, false);
    ShowDlgItem(kIdExpression, false);
    ShowDlgItem(kIdHorzTotal, false);
    SetDlgItemText(IDOK, "&OK");
    UpdateData(false);
    return true;
}

// The result is the text shown in the list, not the name GetFieldName would return, and
// m_description stays unset.
void AccumFieldDlg::OnOK() {
    m_field = List()->GetText(SelectedIndex());
    // The accumulator's pick is a field, not a column description: skip the column dialog's OK.
    kvDialog::OnOK(); // NOLINT(bugprone-parent-virtual-call)
}

ChangeColumnFieldDlg::ChangeColumnFieldDlg(QWidget* parent, const GlmDataFile* glm, bool accumulatorsAllowed,
                                           unsigned helpId)
    : ColumnFieldDlg(parent, kChangeColumnFieldTemplate, glm, false, helpId),
      m_accumulatorsAllowed(accumulatorsAllowed) {}

bool ChangeColumnFieldDlg::OnInitDialog() {
    ColumnFieldDlg::OnInitDialog();
    // With its radio hidden the user cannot switch to the accumulator type, so the collection is
    // not created either.
    if (!m_accumulatorsAllowed) {
        ShowDlgItem(kIdAccumulators, false);
    }
    return true;
}

const AccumulatorCollection* ChangeColumnFieldDlg::Accumulators() {
    // The folder's accumulators are read the first time they are listed.
    if (!m_accums) {
        m_accums = std::make_unique<AccumulatorCollection>();
    }
    return m_accums.get();
}

void ChangeColumnFieldDlg::OnOK() {
    // Taken before the base call, which ends the dialog. For an accumulator the code is empty and
    // only m_description tells what was picked.
    m_fieldCode = GetFieldName(SelectedIndex());
    ColumnFieldDlg::OnOK();
}

// ---- Adding columns ----

ColumnAddingDlg::ColumnAddingDlg(QWidget* parent, DesignWindow& window, int start, unsigned helpId)
    : ColumnFieldDlg(parent, kInsertColumnsTemplate, window.GetGlm(), false, helpId), m_start(start),
      m_window(window) {
    MapClicked(kIdExpression, [this] { AddColumn(ColumnKind::kExpression); });
    MapClicked(kIdHorzTotal, [this] { AddColumn(ColumnKind::kHorizontalTotal); });
}

// The line is looked up afresh on each use instead of being remembered. The result is null at the
// end of the lines, for an empty entry and for a line of another kind; the kind test is what makes
// the cast valid.
ColumnInstr* ColumnAddingDlg::CurrentColumnLine() const {
    const DesignModel::Lines::iterator current = m_window.GetCurrent();
    if (current == m_window.GetModel()->GetLines().end() || !*current ||
        (*current)->Kind() != Instr::kColumn) {
        return nullptr;
    }
    return static_cast<ColumnInstr*>(current->get());
}

// The column is put into the line before its set-up dialog runs, so every refusal or cancel after
// that point must go through TakeOut. A field column needs no set-up and is finished once counted
// in.
void ColumnAddingDlg::AddColumn(ColumnKind kind) {
    ColumnInstr* line = CurrentColumnLine();
    if (line == nullptr) {
        return;
    }
    const std::string field = kind == ColumnKind::kField ? GetFieldName(SelectedIndex()) : std::string();
    IOColumnDefClass* column = MakeColumn(*line, field, kind);
    if (column == nullptr) {
        return;
    }
    // A field column is counted in at once; an expression or a horizontal total once it is set up,
    // unless the dialog counts every column in at once and takes a failed one out again.
    const bool countedIn = kind == ColumnKind::kField || CountsInBeforeSetUp();
    if (countedIn) {
        CountIn(*line, *column);
    }
    if (kind == ColumnKind::kField) {
        return;
    }
    if (kind == ColumnKind::kExpression) {
        // The set-up works on local copies, and the column receives them only after IDOK. A column
        // not yet counted in is counted after ApplyExpression, so CountIn uses the width it has by
        // then.
        std::string expression = column->GetExpression(m_window.GetGlm());
        std::string name = column->GetExpressionName();
        short calculation = column->GetCalculationOpt();
        if (run_expression_setup(this, m_window, expression, name, calculation) == IDOK) {
            line->ApplyExpression(m_window, *column, expression, name, calculation);
            if (!countedIn) {
                CountIn(*line, *column);
            }
        } else {
            TakeOut(*line);
        }
        AfterSetUp();
        return;
    }
    const int index = NewColumnIndex(*line);
    // The test needs the new column's index, so it comes after the column was made. The column is
    // taken out and the display refreshed before the message box, which blocks until the user
    // answers.
    if (!line->HasNumericColumn(index)) {
        TakeOut(*line);
        AfterSetUp();
        AfxMessageBox("No numeric columns available for horizontal total.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (run_horizontal_total_setup(this, m_window, *line, index) == IDOK) {
        if (!countedIn) {
            CountIn(*line, *column);
        }
    } else {
        TakeOut(*line);
    }
    AfterSetUp();
}

InsertColumnsDlg::InsertColumnsDlg(QWidget* parent, DesignWindow& window, int start)
    : ColumnAddingDlg(parent, window, start, 0) {
    // Each click adds one field column without ending the dialog, so a line can be built up column
    // by column.
    MapClicked(kIdAdd, [this] { AddColumn(ColumnKind::kField); });
}

bool InsertColumnsDlg::OnInitDialog() {
    ColumnFieldDlg::OnInitDialog();
    // "&Done" waits for the first column.
    EnableDlgItem(IDOK, false);
    return true;
}

// Neither flag set means a field column; the other two kinds arrive with an empty field name.
IOColumnDefClass* InsertColumnsDlg::MakeColumn(ColumnInstr& line, const std::string& field, ColumnKind kind) {
    return line.AddColumnAtEnd(Window(), field, m_start, kind == ColumnKind::kExpression,
                               kind == ColumnKind::kHorizontalTotal);
}

// The new column was appended, so this holds both before and after CountIn.
int InsertColumnsDlg::NewColumnIndex(const ColumnInstr& line) const {
    return line.ColumnCount() - 1;
}

void InsertColumnsDlg::CountIn(ColumnInstr& line, IOColumnDefClass& column) {
    // Read before m_start moves on. A start of 0 marks the first column, for which the caret is
    // not moved. With a gap of 100 and a width of 900, m_start goes from 0 to 1000, where the next
    // column begins.
    const bool first = m_start == 0;
    m_start = clamp_to_u16(m_start + ColumnInstr::ColumnGap(Window()) + column.GetWidth());
    if (DesignView* view = Window().GetView()) {
        view->ScrollToX(view->ToPixels(m_start), true);
    }
    if (!first) {
        line.MoveCaret(Window(), 3);
    }
    EnableDlgItem(IDOK, true);
}

void InsertColumnsDlg::TakeOut(ColumnInstr& line) {
    // The new column is the last one: out of the list first, freed last.
    auto& columns = line.Record()->m_columnDefs;
    // m_start is not moved back here, so this undo suits a column that CountIn has not yet
    // advanced past.
    if (columns.empty()) {
        return;
    }
    const std::unique_ptr<IOColumnDefClass> removed = std::move(columns.back());
    columns.pop_back();
    line.Redraw(Window());
}

AddColumnsDlg::AddColumnsDlg(QWidget* parent, DesignWindow& window, IOColumnInstrClass* record, int start,
                             int index)
    : ColumnAddingDlg(parent, window, start, 1460), m_record(record), m_index(index) {}

bool AddColumnsDlg::OnInitDialog() {
    ColumnFieldDlg::OnInitDialog();
    // The standard buttons change roles: IDOK is now captioned for adding and IDCANCEL for
    // finishing, which leaves kIdAdd without a purpose.
    SetDlgItemText(IDCANCEL, "&Done");
    SetDlgItemText(IDOK, "&Add");
    ShowDlgItem(kIdAdd, false);
    return true;
}

IOColumnDefClass* AddColumnsDlg::MakeColumn(ColumnInstr& line, const std::string& field, ColumnKind kind) {
    // m_start and m_index describe positions in the record the dialog was opened for. If another
    // line has become current they mean nothing there, so no column is made.
    if (line.Record() != m_record) {
        return nullptr;
    }
    const int before = line.ColumnCount();
    IOColumnDefClass* column =
        line.InsertColumnAt(Window(), field, m_start, m_index, kind == ColumnKind::kExpression,
                            kind == ColumnKind::kHorizontalTotal);
    if (column == nullptr) {
        return nullptr;
    }
    // A returned column alone does not tell whether the line gained one, so the counts are
    // compared. CountIn uses the result to decide whether the lines must be laid out again.
    m_grew = line.ColumnCount() > before;
    return column;
}

int AddColumnsDlg::NewColumnIndex(const ColumnInstr& /*line*/) const {
    // Valid only after CountIn, which has moved m_index one past the new column: inserted at 1,
    // m_index is 2 and the new column is at 1.
    return m_index - 1;
}

void AddColumnsDlg::CountIn(ColumnInstr& line, IOColumnDefClass& column) {
    DesignWindow& window = Window();
    const int amount = ColumnInstr::ColumnGap(window) + column.GetWidth();
    m_start = clamp_to_u16(m_start + amount);
    // Must precede the loop, or the new column would be shifted along with its followers. Example:
    // inserting at index 1 and position 2000 with a gap of 100 and a width of 900 makes m_index 2
    // and m_start 3000, and the old column at 2000, now at index 2, moves to 3000.
    ++m_index;
    for (int i = m_index; i < line.ColumnCount(); ++i) {
        IOColumnDefClass& later = *line.Column(i);
        later.SetStartingPos(clamp_to_u16(later.GetStartingPos() + amount));
    }
    // Checked after the shift, when the later columns have their final positions. The page is only
    // widened here, not narrowed.
    if (line.RightEdgeX(window) > window.GetPageWidth()) {
        window.SetPageWidth(line.RightEdgeX(window));
    }
    if (DesignView* view = window.GetView()) {
        view->ScrollToX(view->ToPixels(m_start), true);
    }
    line.Redraw(window);
    window.SetModified();
    if (m_grew) {
        window.RelayoutFromCurrent();
    }
    window.RedrawColumnBlock();
}

// Reverses CountIn and must not run without it. The amount is worked out again from the gap and
// the column's width, so both have to be what they were when the column was counted in.
void AddColumnsDlg::TakeOut(ColumnInstr& line) {
    DesignWindow& window = Window();
    const int index = m_index - 1;
    IOColumnDefClass* column = line.Column(index);
    if (column == nullptr) {
        return;
    }
    const int amount = ColumnInstr::ColumnGap(window) + column->GetWidth();
    // The column is still in the list here, so its followers start at m_index; after the erase
    // they would start one lower. In the example above, the column at index 2 returns from 3000 to
    // 2000, m_start to 2000 and m_index to 1.
    for (int i = m_index; i < line.ColumnCount(); ++i) {
        IOColumnDefClass& later = *line.Column(i);
        later.SetStartingPos(clamp_to_u16(later.GetStartingPos() - amount));
    }
    m_start = clamp_to_u16(m_start - amount);
    m_index = index;
    // Out of the list first, so that the governed lines and the horizontal totals are fixed against
    // the columns that remain; the definition is freed last.
    auto& columns = line.Record()->m_columnDefs;
    const std::unique_ptr<IOColumnDefClass> removed = std::move(columns[static_cast<std::size_t>(index)]);
    columns.erase(columns.begin() + index);
    window.OnColumnRemoved(index);
    line.FixHorizontalTotalsAfterDelete(index);
    window.RedrawColumnBlock();
}

void AddColumnsDlg::AfterSetUp() {
    // CountIn draws the line before a column counted in early is set up, so this second redraw
    // shows the outcome of the set-up.
    if (ColumnInstr* line = CurrentColumnLine()) {
        line->Redraw(Window());
    }
}

// ---- The expression and horizontal-total set-up dialogs ----

int run_expression_setup(QWidget* parent, DesignWindow& window, std::string& expression, std::string& name,
                         short& calculationOption) {
    // Blocks until the dialog closes and returns its closing id. AddColumn treats anything but
    // IDOK as a cancel.
    ExpressionDlg dialog(parent, window, expression, name, calculationOption);
    return dialog.DoModal();
}

int run_horizontal_total_setup(QWidget* parent, DesignWindow& window, ColumnInstr& line, int index) {
    // The dialog is given the line and the index themselves rather than copied values, so
    // AddColumn has no apply step after it.
    HorizontalTotalDlg dialog(parent, window, line, index);
    return dialog.DoModal();
}
