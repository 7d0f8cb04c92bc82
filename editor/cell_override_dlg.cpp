/*
 * Builds the dialog that edits the cells of one amount line and moves their overrides between
 * controls, member variables and cells. The constructor lays out the controls and wires the
 * handlers; OnInitDialog then creates the range grid, fills the lists and loads the first cell.
 * m_current picks the cell and column definition that loading and saving work on, so a move saves
 * under the old index before it changes. Loading runs from the cell, or from the column and line
 * where nothing is overridden, into the members and on to the controls. SaveOverride goes the
 * other way and marks the design modified only when a value differs.
 */
#include "editor/cell_override_dlg.h"

#include <algorithm>
#include <cstdint>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include "editor/acct_range_grid.h"
#include "editor/amount_instr.h"
#include "editor/column_field_dlg.h"
#include "editor/column_instr.h"
#include "editor/design_units.h"
#include "editor/design_window.h"
#include "editor/expression_dlg.h"
#include "engine/expr_node.h"
#include "engine/expression_evaluator.h"
#include "gl/field_pickers.h"
#include "gl/gl_field_descriptions.h"
#include "model/gl_field_codes.h"
#include "model/io_amount_cell_class.h"
#include "model/io_column_def_class.h"
#include "model/io_stmt_des.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_bitmap_button.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

// These measures pass through kvDialogUnit's X or Y before they reach a Qt layout, so they are not
// pixels.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kGridWidth = 190;
constexpr int kGridHeight = 80;
constexpr int kColumnBoxWidth = 180;
constexpr int kFieldTextWidth = 150;
constexpr int kTitleWidth = 130;
constexpr int kIndentWidth = 40;
constexpr unsigned kChangeFieldHelpId = 1450;

constexpr const char* kNoRangeText = "There must be at least one overriding account range.";
constexpr const char* kNoFieldText = "Choose a field for the override.";

QString qs(const char* text) {
    return QString::fromLatin1(text);
}

// Both families of fields use the budget type and year offset. This one test decides whether those
// two are loaded from a cell or column, whether a newly chosen field keeps them, and whether their
// controls are enabled.
bool is_budget_kind_field(const std::string& field) {
    return is_budget_field(field) || is_monthly_forecasted_field(field);
}

// A drop-down list as the budget pickers fill it: each entry carries its number as item data.
class ComboAdapter : public ZVComboBoxAdapter {
public:
    // The box is borrowed. An adapter is needed only while a fill function runs, as the entries
    // and their data live in the box itself.
    explicit ComboAdapter(kvComboBox* box) : m_box(box) {}
    int AddString(const std::string& text) override { return m_box->AddString(text); }
    void SetItemData(int index, long data) override {
        m_box->setItemData(index, QVariant::fromValue(static_cast<qlonglong>(data)));
    }
    void SetCurSel(int index) override { m_box->SetCurSel(index); }

private:
    kvComboBox* m_box;
};

// The entry that carries `data`; -1 when none does.
int entry_of(const kvComboBox& box, long data) {
    // The number is wrapped as qlonglong here just as SetItemData wraps it, so the search compares
    // values of the same type.
    return box.findData(QVariant::fromValue(static_cast<qlonglong>(data)));
}

// The item data of the selected entry; `none` without a selection.
long selected_data(const kvComboBox& box, long none) {
    // The index is tested first because a box without a selection has no entry to read, and
    // converting its missing data would give 0, which could pass for a real offset.
    const int index = box.GetCurSel();
    return index < 0 ? none : static_cast<long>(box.itemData(index).toLongLong());
}

} // namespace

// Creates the widgets under their control ids and connects the handlers, but loads no data. The
// range grid is not made here: OnInitDialog attaches it to the plain widget added as kIdGrid, so
// no handler that uses m_grid may run before that.
CellOverrideDlg::CellOverrideDlg(QWidget* parent, DesignWindow* window, AmountInstr& instr, bool summarized)
    : kvDialog(kTemplate, parent), m_window(window), m_instr(instr), m_summarized(summarized) {
    SetWindowText("Cell Override -- Amount Instruction");

    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));

    // The column whose cell is shown, between the buttons that step to the columns next to it.
    auto* columnRow = new QHBoxLayout;
    columnRow->setSpacing(du.X(kGap));
    m_previous = AddControl(kIdPreviousColumn, new kvBitmapButton(this));
    m_columnBox = AddControl(kIdColumn, new kvComboBox(kvComboBox::Style::DropDownList, false, this));
    m_columnBox->setMinimumWidth(du.X(kColumnBoxWidth));
    m_next = AddControl(kIdNextColumn, new kvBitmapButton(this));
    columnRow->addWidget(m_previous);
    columnRow->addWidget(m_columnBox, 1);
    columnRow->addWidget(m_next);
    // These two buttons get a place in the row but are hidden in OnInitDialog.
    columnRow->addWidget(AddControl(kIdUnusedLeft, new kvBitmapButton(this)));
    columnRow->addWidget(AddControl(kIdUnusedRight, new kvBitmapButton(this)));
    main->addLayout(columnRow);

    // The field in place of the column's, with its budget keys.
    auto* fieldBox = new QGroupBox(this);
    auto* fieldLayout = new QGridLayout(fieldBox);
    fieldLayout->setHorizontalSpacing(du.X(kGap));
    fieldLayout->addWidget(
        AddControl(kIdOverrideField, new QCheckBox(qs("Override column &field"), fieldBox)), 0, 0, 1, 3);
    fieldLayout->addWidget(AddControl(kIdFieldLabel, new QLabel(qs("Field:"), fieldBox)), 1, 0);
    auto* fieldText = AddControl(kIdFieldText, new QLabel(fieldBox));
    fieldText->setMinimumWidth(du.X(kFieldTextWidth));
    fieldText->setFrameShape(QFrame::Panel);
    fieldText->setFrameShadow(QFrame::Sunken);
    fieldLayout->addWidget(fieldText, 1, 1);
    auto* fieldButtons = new QVBoxLayout;
    fieldButtons->addWidget(AddButton(kIdChangeField, "&Change field"));
    fieldButtons->addWidget(AddButton(kIdExpression, "&Expression"));
    // The button column starts in row 1 and spans two rows, so it stands beside both the field
    // text and the budget box, which fills columns 0 and 1 of row 2.
    fieldLayout->addLayout(fieldButtons, 1, 2, 2, 1);
    auto* budgetBox = AddControl(kIdBudgetGroup, new QGroupBox(qs("Budget information"), fieldBox));
    auto* budgetLayout = new QGridLayout(budgetBox);
    auto* typeLabel = AddControl(kIdTypeLabel, new QLabel(qs("&Type:"), budgetBox));
    m_typeBox = AddControl(kIdBudgetType, new kvComboBox(kvComboBox::Style::DropDownList, false, budgetBox));
    typeLabel->setBuddy(m_typeBox);
    auto* yearLabel = AddControl(kIdYearLabel, new QLabel(qs("&Year offset:"), budgetBox));
    m_yearBox = AddControl(kIdBudgetYear, new kvComboBox(kvComboBox::Style::DropDownList, false, budgetBox));
    yearLabel->setBuddy(m_yearBox);
    budgetLayout->addWidget(typeLabel, 0, 0);
    budgetLayout->addWidget(m_typeBox, 0, 1);
    budgetLayout->addWidget(yearLabel, 1, 0);
    budgetLayout->addWidget(m_yearBox, 1, 1);
    budgetLayout->setColumnStretch(1, 1);
    fieldLayout->addWidget(budgetBox, 2, 0, 1, 2);
    fieldLayout->setColumnStretch(1, 1);
    main->addWidget(fieldBox);

    // The cell's own account ranges, title and indent.
    auto* rangeBox = new QGroupBox(this);
    auto* rangeLayout = new QGridLayout(rangeBox);
    rangeLayout->setHorizontalSpacing(du.X(kGap));
    rangeLayout->addWidget(
        AddControl(kIdOverrideRange,
                   new QCheckBox(qs("Override &account range (summarized only)"), rangeBox)),
        0, 0, 1, 2);
    auto* gridControl = AddControl(kIdGrid, new QWidget(rangeBox));
    gridControl->setMinimumSize(du.X(kGridWidth), du.Y(kGridHeight));
    rangeLayout->addWidget(gridControl, 1, 0);
    auto* rangeButtons = new QVBoxLayout;
    rangeButtons->addWidget(AddButton(kIdList, "&List"));
    rangeButtons->addWidget(AddButton(kIdDeleteRange, "&Delete Range"));
    rangeButtons->addStretch(1);
    rangeLayout->addLayout(rangeButtons, 1, 1);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(du.X(kGap));
    auto* titleLabel = AddControl(kIdTitleLabel, new QLabel(qs("Title:"), rangeBox));
    auto* title = AddControl(kIdTitle, new QLineEdit(rangeBox));
    title->setMinimumWidth(du.X(kTitleWidth));
    titleLabel->setBuddy(title);
    auto* indentLabel = AddControl(kIdIndentLabel, new QLabel(qs("Indent:"), rangeBox));
    auto* indent = AddControl(kIdIndent, new QLineEdit(rangeBox));
    indent->setFixedWidth(du.X(kIndentWidth));
    indentLabel->setBuddy(indent);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(indentLabel);
    titleRow->addWidget(indent);
    titleRow->addWidget(AddControl(kIdInches, new QLabel(qs("in."), rangeBox)));
    rangeLayout->addLayout(titleRow, 2, 0, 1, 2);
    rangeLayout->setColumnStretch(0, 1);
    main->addWidget(rangeBox, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(du.X(kGap));
    buttons->addStretch(1);
    QPushButton* ok = AddButton(IDOK, "OK");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(AddButton(IDCANCEL, "Cancel"));
    main->addLayout(buttons);

    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
    MapClicked(kIdList, [this] {
        TakeFocus(kIdList);
        m_grid->OnList();
    });
    MapClicked(kIdDeleteRange, [this] {
        TakeFocus(kIdDeleteRange);
        m_grid->DeleteRange();
    });
    MapClicked(kIdChangeField, [this] { OnChangeField(); });
    MapClicked(kIdExpression, [this] { OnExpression(); });
    MapClicked(kIdOverrideRange, [this] { OnOverrideRange(); });
    MapClicked(kIdOverrideField, [this] { OnOverrideField(); });
    MapSelChange(kIdColumn, [this] { OnColumnChanged(); });
    MapClicked(kIdPreviousColumn, [this] { OnPreviousColumn(); });
    MapClicked(kIdNextColumn, [this] { OnNextColumn(); });
}

// Defaulted here and not in the header, because the header only forward-declares AcctRangeGrid and
// the unique_ptr needs the complete type to delete it.
CellOverrideDlg::~CellOverrideDlg() = default;

const GlmDataFile* CellOverrideDlg::Glm() const {
    return m_window != nullptr ? m_window->GetGlm() : nullptr;
}

// The number of columns that can be edited: the smaller of the governing line's columns and this
// line's slots. With 5 columns and 3 slots it is 3, so every index below it is within both.
// Without a governing column line it is 0, which leaves the column list empty and both step
// buttons disabled.
int CellOverrideDlg::ColumnCount() const {
    const ColumnInstr* column = m_instr.GoverningColumn();
    if (column == nullptr) {
        return 0;
    }
    return std::min(column->ColumnCount(), m_instr.SlotCount());
}

// The cell at m_current. Callers test the result for null before they use it.
IOAmountCellClass* CellOverrideDlg::Cell() const {
    return m_instr.SlotCell(m_current);
}

const IOColumnDefClass* CellOverrideDlg::ColumnDef() const {
    const ColumnInstr* column = m_instr.GoverningColumn();
    return column != nullptr ? column->Column(m_current) : nullptr;
}

// Serves both directions: UpdateData(false) writes the members to the controls, UpdateData(true)
// reads them back and returns false when a value is refused. The budget lists, the field and its
// kind are not part of it; SaveOverride takes those from the lists and from m_field and
// m_fieldKind.
void CellOverrideDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Text(dx, kIdFieldText, m_fieldText);
    DDX_Text(dx, kIdTitle, m_title);
    DDX_Check(dx, kIdOverrideRange, m_overrideRange);
    DDX_Check(dx, kIdOverrideField, m_overrideField);
    // The cell's indent is unsigned 16-bit thousandths of an inch: what it holds is the limit.
    DDX_Text(dx, kIdIndent, m_indent);
    DDV_MinMaxDouble(dx, m_indent, 0.0, kMax16BitDistanceInches);
}

// The order matters: the grid must exist before any ranges are loaded, and the budget lists must
// be filled before LoadOverride, which looks up entries by their data.
bool CellOverrideDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    m_grid = std::make_unique<AcctRangeGrid>(this, kIdGrid, m_window, 1210, 1220, kTemplate);
    // Builds the grid from the line's own ranges, as m_overrideRange is still 0. LoadOverride
    // returns early when there is no cell, so without this call the grid would then stay unbuilt.
    LoadRanges();
    m_next->LoadBitmaps("ZVMOVERIGHT", "ZVMOVERTD", "ZVMOVERTX");
    m_previous->LoadBitmaps("ZVMOVELEFT", "ZVMOVELEFTD", "ZVMOVELEFTX");
    ShowDlgItem(kIdUnusedLeft, false);
    ShowDlgItem(kIdUnusedRight, false);
    ComboAdapter types(m_typeBox);
    fill_budget_types_combo(&types);
    ComboAdapter years(m_yearBox);
    fill_budget_years_combo(&years);
    FillColumns();
    LoadOverride();
    UpdateControls();
    UpdateData(false);
    CenterWindow();
    return true;
}

// Entry i stands for column i, and MoveToSelectedColumn uses the list's selection directly as a
// column index, so the entries must not be sorted or skipped. Only the label counts from one.
void CellOverrideDlg::FillColumns() {
    m_columnBox->ResetContent();
    const ColumnInstr* column = m_instr.GoverningColumn();
    const IOStmtDes* design = m_window != nullptr ? m_window->GetStmtDes() : nullptr;
    const bool entityComparison = design != nullptr && design->GetEntityCompStmtFlag() != 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        // `column` is not tested here because ColumnCount() is 0 without a governing line and the
        // loop is then not entered.
        const IOColumnDefClass* def = column->Column(i);
        std::string entry = platform::format("Column %d: ", i + 1);
        // A column without a definition still gets its bare "Column 3: " entry, so that the later
        // entries keep their positions. In an entity comparison the prefix group follows the name,
        // as in "Column 1: Name(Group)".
        if (def != nullptr) {
            entry += def->GetPrettyName(Glm());
            if (entityComparison) {
                entry += "(" + def->GetPrefixGroup() + ")";
            }
        }
        m_columnBox->AddString(entry);
    }
    m_columnBox->SetCurSel(0);
}

// The type goes back to the first entry by position, the year to the entry whose data is 0,
// wherever that stands in the list.
void CellOverrideDlg::ResetBudget() {
    m_typeBox->SetCurSel(0);
    m_yearBox->SetCurSel(entry_of(*m_yearBox, 0));
}

// A type or offset that no entry carries (a section left undefined, a value out of range in the
// file) selects what ResetBudget selects, so that what is shown is what is stored back.
void CellOverrideDlg::ShowBudget(short type, short offset) {
    const int typeEntry = entry_of(*m_typeBox, type);
    m_typeBox->SetCurSel(typeEntry < 0 ? 0 : typeEntry);
    const int yearEntry = entry_of(*m_yearBox, offset);
    m_yearBox->SetCurSel(yearEntry < 0 ? entry_of(*m_yearBox, 0) : yearEntry);
}

short CellOverrideDlg::SelectedBudgetType() const {
    // Without a selection the type is 1, the value SaveOverride also writes when a field override
    // is taken away.
    return static_cast<short>(selected_data(*m_typeBox, 1));
}

short CellOverrideDlg::SelectedYearOffset() const {
    return static_cast<short>(selected_data(*m_yearBox, 0));
}

// Brings the cell at m_current into the members and controls. It leaves enabling to
// UpdateControls, which callers run afterwards because it depends on the values set here.
void CellOverrideDlg::LoadOverride() {
    const IOAmountCellClass* cell = Cell();
    if (cell == nullptr) {
        return;
    }
    m_overrideField = cell->GetOverrideColumnField() ? 1 : 0;
    m_overrideRange = cell->GetOverrideAcctRange() ? 1 : 0;
    if (m_overrideField != 0) {
        // Clears what the previous column left in the budget lists. Of the three kinds below, only
        // a GL field of a budget kind then sets them from the cell.
        ResetBudget();
        if (cell->IsExpressionFieldCell()) {
            m_field = cell->GetExpressionName();
            m_fieldText = "(Expr) " + m_field;
            m_fieldKind = kExpressionKind;
        } else if (cell->IsAccumulatorFieldCell()) {
            m_field = cell->GetGenericOverrideField();
            m_fieldText = "(Accum) " + m_field;
            m_fieldKind = kAccumulatorKind;
        } else {
            m_field = cell->GetGenericOverrideField();
            m_fieldText = get_field_description(m_field, Glm(), nullptr);
            m_fieldKind = kGLFieldKind;
            if (is_budget_kind_field(m_field)) {
                ShowBudget(cell->GetBudgetType(), cell->GetBudgetYearOffset());
            }
        }
    } else {
        // Without an override the column's own field is shown. It also stays in m_field, so that
        // checking the override box starts from the column's field.
        LoadFromColumn();
    }
    LoadRanges();
    UpdateData(false);
}

// Shows what the column prints by itself. For an expression column m_field takes the column's
// name, for other columns the GL field code, while the text shown is the name in both cases.
void CellOverrideDlg::LoadFromColumn() {
    const IOColumnDefClass* def = ColumnDef();
    if (def == nullptr) {
        return;
    }
    const std::string name = def->GetPrettyName(Glm());
    if (def->GetColumnDefType() == IOColumnDefClass::ExpressionColumn) {
        m_field = name;
        m_fieldKind = kExpressionKind;
    } else {
        m_field = def->GetGLField();
        m_fieldKind = kGLFieldKind;
    }
    m_fieldText = name;
    if (is_budget_kind_field(def->GetGLField())) {
        ShowBudget(def->GetBudgetType(), def->GetBudgetYearOffset());
    } else {
        ResetBudget();
    }
}

// Shows the cell's own ranges, title and indent when the range override is on and there is a cell;
// otherwise the line's ranges with an empty title and no indent. It writes to the controls only,
// so the cell keeps its data until SaveOverride.
void CellOverrideDlg::LoadRanges() {
    const IOAmountCellClass* cell = Cell();
    const bool own = m_overrideRange != 0 && cell != nullptr;
    const AcctRangeList& ranges = own ? cell->m_acctRanges : m_instr.Record()->m_acctRanges;
    // The grid is built once and reloaded after that; m_gridBuilt remembers which of the two is
    // due.
    if (!m_gridBuilt) {
        m_grid->Build(ranges);
        m_gridBuilt = true;
    } else {
        m_grid->Reload(ranges);
    }
    m_title = own ? cell->GetTitle() : std::string();
    // The cell holds thousandths of an inch and the dialog shows inches: 1250 becomes 1.25.
    m_indent = own ? cell->GetIndent() / 1000.0 : 0.0;
    UpdateData(false);
}

// Updates this one text directly. UpdateData(false) would also write m_title and m_indent over
// anything typed there but not yet read back.
void CellOverrideDlg::ShowFieldText() {
    SetDlgItemText(kIdFieldText, m_fieldText);
}

// Enables controls from the members, not from the check boxes, so a handler must bring
// m_overrideField, m_overrideRange and m_field up to date before calling it. The test for an
// itemized line comes last because it takes back what the range check enabled above.
void CellOverrideDlg::UpdateControls() {
    const bool field = m_overrideField != 0;
    const bool range = m_overrideRange != 0;
    for (const int id : {kIdFieldLabel, kIdFieldText, kIdChangeField, kIdExpression}) {
        EnableDlgItem(id, field);
    }
    // Decided by m_field alone, whatever m_fieldKind says; OnExpression therefore disables the two
    // budget lists itself after this method has run.
    const bool budget = field && is_budget_kind_field(m_field);
    for (const int id : {kIdBudgetGroup, kIdTypeLabel, kIdBudgetType, kIdYearLabel, kIdBudgetYear}) {
        EnableDlgItem(id, budget);
    }
    EnableDlgItem(kIdList, range);
    EnableDlgItem(kIdDeleteRange, range);
    if (range) {
        m_grid->Enable();
    } else {
        m_grid->Disable();
    }
    const IOColumnDefClass* def = ColumnDef();
    // A title and indent belong only to a title field. The overriding field counts when there is
    // one, else the column's field.
    const bool titleField =
        field ? is_title_field(m_field) : def != nullptr && is_title_field(def->GetGLField());
    for (const int id : {kIdTitleLabel, kIdTitle, kIdIndentLabel, kIdIndent, kIdInches}) {
        EnableDlgItem(id, range && titleField);
    }
    EnableDlgItem(kIdPreviousColumn, m_current > 0);
    // With 3 columns the button is enabled at index 0 and 1 and disabled at 2. With no columns the
    // right side is -1, so it is disabled too.
    EnableDlgItem(kIdNextColumn, m_current < ColumnCount() - 1);
    if (m_summarized) {
        EnableDlgItem(kIdOverrideRange, true);
    } else {
        // An itemized line prints no cell's own ranges, whatever the check says.
        EnableDlgItem(kIdOverrideRange, false);
        EnableDlgItem(kIdList, false);
        EnableDlgItem(kIdDeleteRange, false);
        m_grid->Disable();
    }
}

void CellOverrideDlg::OnOverrideField() {
    m_overrideField = IsDlgButtonChecked(kIdOverrideField) != 0 ? 1 : 0;
    // Unchecking drops the field shown and returns to the column's. Checking loads nothing: the
    // column's field remains as the starting point. The cell itself changes only in SaveOverride.
    if (m_overrideField == 0) {
        LoadFromColumn();
        ShowFieldText();
    }
    UpdateControls();
}

void CellOverrideDlg::OnOverrideRange() {
    m_overrideRange = IsDlgButtonChecked(kIdOverrideRange) != 0 ? 1 : 0;
    // Only unchecking reloads. After checking, the line's ranges stay in the grid as a first draft
    // of the cell's own.
    if (m_overrideRange == 0) {
        // Back to the line's own ranges, without a title.
        LoadRanges();
    }
    // Runs before the grid takes the focus, since this is what enables the grid.
    UpdateControls();
    if (m_overrideRange != 0) {
        m_grid->SetFocus();
    }
    TakeFocus(kIdOverrideRange);
}

void CellOverrideDlg::OnChangeField() {
    ChangeColumnFieldDlg chooser(this, Glm(), true, kChangeFieldHelpId);
    if (chooser.DoModal() == IDOK) {
        if (chooser.IsAccumulatorChosen()) {
            // An accumulator is identified by its description, not by a field code. The same text
            // is stored as the generic override field and read back by LoadOverride.
            m_field = chooser.GetDescription();
            m_fieldText = "(Accum) " + m_field;
            m_fieldKind = kAccumulatorKind;
        } else {
            m_field = chooser.GetFieldCode();
            m_fieldText = chooser.GetDescription();
            m_fieldKind = kGLFieldKind;
        }
        ShowFieldText();
        // When the new field is of a budget kind as well, the type and year already selected are
        // kept.
        if (!is_budget_kind_field(m_field)) {
            ResetBudget();
        }
    }
    UpdateControls();
}

int CellOverrideDlg::RunExpressionDlg(std::string& expression, std::string& name, short& calculationOption) {
    // Without a window the answer is IDCANCEL, so OnExpression leaves the cell as it is.
    if (m_window == nullptr) {
        return IDCANCEL;
    }
    ExpressionDlg dialog(this, *m_window, expression, name, calculationOption);
    return dialog.DoModal();
}

void CellOverrideDlg::OnExpression() {
    IOAmountCellClass* cell = Cell();
    if (cell == nullptr) {
        return;
    }
    // The dialog works on local copies, so leaving it without OK changes nothing in the cell.
    std::string expression = cell->GetExpression();
    std::string name = cell->GetExpressionName();
    short calculation = cell->GetCalculationOpt();
    if (RunExpressionDlg(expression, name, calculation) != IDOK) {
        return;
    }
    // What the expression dialog gave goes into the cell at once, whatever this dialog ends with.
    bool nameChanged = true;
    // If a GL field or accumulator was shown, nameChanged stays true even for an equal name, so
    // that m_field and the text switch to the expression. The overriding type and the override
    // flag are not stored here; SaveOverride derives them from m_fieldKind and the check box.
    if (m_fieldKind == kExpressionKind) {
        nameChanged = name != cell->GetExpressionName();
    } else {
        m_fieldKind = kExpressionKind;
    }
    bool stored = false;
    if (nameChanged) {
        // Compared before the name is set, because afterwards the two would be equal. A mere
        // switch of what is shown does not mark the design modified.
        stored = stored || name != cell->GetExpressionName();
        cell->SetExpressionName(name);
        m_field = cell->GetExpressionName();
        m_fieldText = "(Expr) " + m_field;
        ShowFieldText();
    }
    if (expression != cell->GetExpression()) {
        cell->SetExpression(expression);
        stored = true;
    }
    if (calculation != cell->GetCalculationOpt()) {
        cell->SetCalculationOpt(calculation);
        stored = true;
    }
    if (stored && m_window != nullptr) {
        m_window->SetModified();
    }
    ResetBudget();
    UpdateControls();
    // UpdateControls has just judged the expression's name as if it were a field code and may have
    // enabled these, so they are disabled after it; an expression has no budget keys.
    EnableDlgItem(kIdBudgetType, false);
    EnableDlgItem(kIdBudgetYear, false);
    WarnLoneAccumulator();
}

// Warns when the stored expression parses to a single accumulator. Such an expression is evaluated
// once per valid account: an accumulator of 500 over 3 accounts would print 1500.
void CellOverrideDlg::WarnLoneAccumulator() {
    const IOAmountCellClass* cell = Cell();
    if (cell == nullptr || IsDlgButtonChecked(kIdOverrideField) == 0 || cell->GetExpression().empty()) {
        return;
    }
    ExpressionEvaluator evaluator(cell->GetExpression(), Glm(), true);
    ExprNodePtr tree;
    // The tree is looked at only after the parse has succeeded. An AccumNode at the root means
    // that the accumulator is the whole expression.
    if (!evaluator.Valid(&tree, nullptr, ExpressionEvaluator::kStoredForm,
                         ExpressionEvaluator::kCurrentSyntax) ||
        dynamic_cast<const AccumNode*>(tree.get()) == nullptr) {
        return;
    }
    const std::string text =
        std::string("You have entered a cell override expression that contains only an accumulator.  ") +
        "Because the expression is calculated once for each valid account in the account range for this " +
        (IsDlgButtonChecked(kIdOverrideRange) != 0 ? "cell" : "instruction") +
        ", the value printed will be the accumulator value times the number of valid accounts found.  " +
        "\r\rIf you want the accumulator value to calculate only once, " +
        "click [Change field] and select the accumulator instead of using an expression.  " +
        "When an accumulator is used as a cell override, the account range is ignored.";
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

bool CellOverrideDlg::SaveOverride() {
    IOAmountCellClass* cell = Cell();
    // Comes before the first setter, so that a refused value leaves the cell wholly unchanged.
    if (!UpdateData(true)) {
        return false;
    }
    if (cell == nullptr) {
        // No cell means nothing to store, which counts as success so that the caller can go on.
        return true;
    }
    // Each group of values is compared with the cell before it is set, so that merely stepping
    // through the columns does not mark the design modified.
    bool changed = false;
    // Taken before the flag is overwritten: the clean-up further down must know whether an
    // override was there to be removed.
    const bool fieldWasOn = cell->GetOverrideColumnField();
    if (fieldWasOn != (m_overrideField != 0)) {
        cell->SetOverrideColumnField(m_overrideField != 0 ? 1 : 0);
        changed = true;
    }
    if (m_overrideField != 0) {
        // Only the name and type are stored here. The expression's text and calculation option
        // went into the cell in OnExpression.
        if (m_fieldKind == kExpressionKind) {
            if (cell->GetOverridingType() != IOAmountCellClass::ExpressionOverride) {
                cell->SetOverridingType(IOAmountCellClass::ExpressionOverride);
                changed = true;
            }
            if (cell->GetExpressionName() != m_field) {
                cell->SetExpressionName(m_field);
                changed = true;
            }
            if (!cell->GetGenericOverrideField().empty()) {
                cell->SetGenericOverrideField("");
                changed = true;
            }
        } else {
            // A GL field or an accumulator: the type follows the kind even when the text is the same.
            const short type = m_fieldKind == kGLFieldKind ? IOAmountCellClass::GLFieldOverride
                                                           : IOAmountCellClass::AccumulatorOverride;
            if (m_field != cell->GetGenericOverrideField() || cell->GetOverridingType() != type) {
                cell->SetGenericOverrideField(m_field);
                cell->SetOverridingType(type);
                changed = true;
            }
            const short budgetType = SelectedBudgetType();
            if (budgetType != cell->GetBudgetType()) {
                cell->SetBudgetType(budgetType);
                changed = true;
            }
            const short offset = SelectedYearOffset();
            if (offset != cell->GetBudgetYearOffset()) {
                cell->SetBudgetYearOffset(offset);
                changed = true;
            }
            // Only the expression's name is cleared here; its text and calculation option are left
            // as they are.
            if (!cell->GetExpressionName().empty()) {
                cell->SetExpressionName("");
                changed = true;
            }
        }
    } else if (fieldWasOn) {
        // The field override has just been switched off, so everything that belonged to it returns
        // to defaults. `changed` is already true, as the flag differed above.
        cell->SetOverridingType(IOAmountCellClass::GLFieldOverride);
        cell->SetGenericOverrideField("");
        cell->SetBudgetType(1);
        cell->SetBudgetYearOffset(0);
        cell->SetExpressionName("");
        cell->SetExpression("");
        cell->SetCalculationOpt(kAddThenCalculate);
    }

    if (cell->GetOverrideAcctRange() != (m_overrideRange != 0)) {
        cell->SetOverrideAcctRange(m_overrideRange != 0 ? 1 : 0);
        changed = true;
    }
    if (m_overrideRange != 0) {
        // Rows that fail validation leave the cell's ranges as they were. OnOK, OnColumnChanged
        // and StepColumn validate the rows before they get here.
        if (m_grid->ValidateRows() && !m_grid->IsUnchanged(cell->m_acctRanges)) {
            cell->m_acctRanges.clear();
            m_grid->GetRanges(cell->m_acctRanges);
            changed = true;
        }
        if (m_title != cell->GetTitle()) {
            cell->SetTitle(m_title);
            changed = true;
        }
        // Compared in whole thousandths, the form the cell stores, so that a rounding difference
        // in inches does not count as a change: 1.25 in. is compared as 1250.
        const std::uint16_t indent = clamp_to_u16(static_cast<double>(inches_to_thousandths(m_indent)));
        if (indent != cell->GetIndent()) {
            cell->SetIndent(indent);
            changed = true;
        }
    } else if (changed) {
        // Reached when the range override is off and something else in the cell has changed, which
        // includes switching it off just now. Leftover ranges in an otherwise unchanged cell stay
        // as they were read, and the design stays unmodified.
        cell->m_acctRanges.clear();
        cell->SetTitle("");
        cell->SetIndent(0);
    }
    if (changed && m_window != nullptr) {
        m_window->SetModified();
    }
    return true;
}

void CellOverrideDlg::MoveToSelectedColumn() {
    // The list may already show the new column while m_current still names the old one. On each
    // early return the list is set back, so that the two agree again.
    const int selected = m_columnBox->GetCurSel();
    if (selected < 0 || selected >= ColumnCount()) {
        m_columnBox->SetCurSel(m_current);
        return;
    }
    if (!SaveOverride()) {
        m_columnBox->SetCurSel(m_current);
        return;
    }
    // Set only after the save: SaveOverride finds its cell through m_current and would otherwise
    // write the old cell's values into the new one.
    m_current = selected;
    LoadOverride();
    UpdateControls();
}

void CellOverrideDlg::OnColumnChanged() {
    // Ranges typed for the cell shown are not given up for another column while they are refused.
    if (IsDlgButtonChecked(kIdOverrideRange) != 0 && !m_grid->ValidateRows()) {
        m_columnBox->SetCurSel(m_current);
        return;
    }
    MoveToSelectedColumn();
}

// Checks the bounds and the ranges before it touches the list, so a refusal here has nothing to
// undo. From index 2 of 3 columns a step of 1 gives 3 and is ignored.
void CellOverrideDlg::StepColumn(int step) {
    const int target = m_current + step;
    if (target < 0 || target >= ColumnCount()) {
        return;
    }
    m_overrideRange = IsDlgButtonChecked(kIdOverrideRange) != 0 ? 1 : 0;
    if (m_overrideRange != 0 && !m_grid->ValidateRows()) {
        return;
    }
    m_columnBox->SetCurSel(target);
    MoveToSelectedColumn();
}

void CellOverrideDlg::OnPreviousColumn() {
    StepColumn(-1);
}

void CellOverrideDlg::OnNextColumn() {
    StepColumn(1);
}

void CellOverrideDlg::OnOK() {
    // The boxes are read directly because the members are refreshed as a whole only in
    // SaveOverride, after these checks.
    m_overrideRange = IsDlgButtonChecked(kIdOverrideRange) != 0 ? 1 : 0;
    m_overrideField = IsDlgButtonChecked(kIdOverrideField) != 0 ? 1 : 0;
    // Both checks run, so that one press can tell of both.
    bool refused = false;
    if (m_overrideRange != 0) {
        // Whether the grid is empty is asked only once its rows are valid, so a refused row does
        // not bring up the message about missing ranges as well.
        if (!m_grid->ValidateRows()) {
            refused = true;
        } else if (m_grid->IsEmpty()) {
            AfxMessageBox(kNoRangeText, MB_OK | MB_ICONINFORMATION);
            refused = true;
        }
    }
    if (m_overrideField != 0 && m_field.empty()) {
        AfxMessageBox(kNoFieldText, MB_OK | MB_ICONINFORMATION);
        refused = true;
    }
    // After a refusal SaveOverride is not called at all, so nothing is stored. If it refuses a
    // typed value itself, the dialog stays open too.
    if (refused || !SaveOverride()) {
        return;
    }
    EndDialog(IDOK);
}
