/*
 * Edits a statement group through two lists, copying design rows from the available ones into an
 * ordered list of the group's designs. OnInitDialog fills the controls, the handlers change
 * nothing but rows, and OnOK writes the result into the group, so until then the group is
 * untouched. The group's list must end with the kEndRow row: OnInitDialog and OnClearAll put it
 * there, while adding, removing and saving all count on it being last. Buttons and double clicks
 * share AddRows and RemoveFirstSelected.
 */
#include "app/edit_stmt_grp_dlg.h"

#include <utility>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/stmt_grp_design_list.h"
#include "engine/bfit_list_ctrl.h"
#include "engine/stmt_des_collection.h"
#include "model/stmt_grp.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

namespace {

// Layout measures, in dialog units.
constexpr int kWidthUnits = 380;
constexpr int kHeightUnits = 200;
constexpr int kMargin = 7;
constexpr int kLabelWidth = 62;
constexpr int kRowHeight = 12;
constexpr int kRowGap = 4;
constexpr int kListLabelHeight = 10;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

} // namespace

// Only builds and connects the controls; the rows come in OnInitDialog. `group` may be null: the
// group's list then starts with just the end row, and OK hands back nothing but the name.
EditStmtGrpDlg::EditStmtGrpDlg(QWidget* parent, unsigned templateId, const std::string& name, StmtGrp* group)
    : kvDialog(templateId, parent), m_name(name), m_group(group) {
    SetWindowText("Edit Statement Group");
    auto* nameLabel = new QLabel(QStringLiteral("&Statement Group:"), this);
    auto* nameEdit = AddControl(kIdName, new QLineEdit(this));
    nameLabel->setBuddy(nameEdit);
    auto* descLabel = new QLabel(QStringLiteral("&Description:"), this);
    auto* descEdit = AddControl(kIdDescription, new QLineEdit(this));
    descLabel->setBuddy(descEdit);
    auto* availLabel = new QLabel(QStringLiteral("A&vailable Designs:"), this);
    m_available = AddControl(kIdAvailable, new BFitListCtrl(this));
    // Several designs can be picked here and added in one go. The group's list is not given this
    // mode, and its handlers use only the first selected row.
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    availLabel->setBuddy(m_available);
    AddButton(kIdAdd, "&Add ->");
    AddButton(kIdRemove, "<- &Remove");
    AddButton(kIdClearAll, "&Clear All");
    auto* groupLabel = new QLabel(QStringLiteral("Designs in &Group:"), this);
    m_inGroup = AddControl(kIdInGroup, new BFitListCtrl(this));
    groupLabel->setBuddy(m_inGroup);
    AddButton(IDOK, "OK")->setDefault(true);
    AddButton(IDCANCEL, "Cancel");
    AddButton(IDHELP, "&Help");

    MapClicked(kIdAdd, [this] { OnAdd(); });
    MapClicked(kIdRemove, [this] { OnRemove(); });
    MapClicked(kIdClearAll, [this] { OnClearAll(); });
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
    connect(m_available, &BFitListCtrl::listDoubleClicked, this, [this] { OnDblclkAvailable(); });
    connect(m_inGroup, &BFitListCtrl::listDoubleClicked, this, [this] { OnDblclkInGroup(); });
    // Comes last because LayOut fetches the edits and buttons by id and uses both list members, so
    // they must exist by then.
    LayOut(nameLabel, descLabel, availLabel, groupLabel);
}

// Name and description on top; below them Available Designs, the three moving buttons and Designs
// in Group side by side; OK, Cancel and Help at the bottom right.
void EditStmtGrpDlg::LayOut(QLabel* nameLabel, QLabel* descLabel, QLabel* availLabel, QLabel* groupLabel) {
    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kRowGap));
    // Only the first entry spells out std::pair: it fixes the element type that the second, a bare
    // brace list, is converted to.
    for (const auto& [label, editId] : {std::pair{nameLabel, kIdName}, {descLabel, kIdDescription}}) {
        auto* row = new QHBoxLayout;
        label->setFixedWidth(du.X(kLabelWidth));
        GetDlgItem(editId)->setFixedHeight(du.Y(kRowHeight));
        row->addWidget(label);
        row->addWidget(GetDlgItem(editId), 1);
        main->addLayout(row);
    }
    auto* lists = new QHBoxLayout;
    lists->setSpacing(du.X(kButtonGap));
    const auto column = [&](QLabel* label, BFitListCtrl* list) {
        auto* box = new QVBoxLayout;
        box->setSpacing(du.Y(2));
        label->setFixedHeight(du.Y(kListLabelHeight));
        box->addWidget(label);
        box->addWidget(list, 1);
        return box;
    };
    lists->addLayout(column(availLabel, m_available), 1);
    auto* moving = new QVBoxLayout;
    moving->setSpacing(du.Y(kButtonGap));
    // Equal stretches above and below keep the three buttons in the middle of the lists' height.
    moving->addStretch(1);
    for (const int id : {kIdAdd, kIdRemove, kIdClearAll}) {
        GetDlgItem(id)->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        moving->addWidget(GetDlgItem(id));
    }
    moving->addStretch(1);
    lists->addLayout(moving);
    lists->addLayout(column(groupLabel, m_inGroup), 1);
    // The stretch of 1 here and on both list columns gives the lists the extra room when the
    // dialog grows; the buttons keep their fixed size.
    main->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(du.X(kButtonGap));
    buttons->addStretch(1);
    for (const int id : {IDOK, IDCANCEL, IDHELP}) {
        GetDlgItem(id)->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(GetDlgItem(id));
    }
    main->addLayout(buttons);
    resize(du.Size(kWidthUnits, kHeightUnits));
    // Applies the layout now instead of at a later event, so the controls have their places when
    // the constructor returns.
    main->activate();
}

bool EditStmtGrpDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    set_up_design_columns(*m_available);
    set_up_design_columns(*m_inGroup);
    const StmtDesCollection designs;
    for (const StmtDesIOArrayItem& design : designs.GetNames()) {
        add_design_row(*m_available, design.GetFilename(), design_description(design.GetFilename()));
    }
    // With the first design selected, Add has a row to work on from the start.
    m_available->SelectRow(0);
    if (m_group != nullptr) {
        for (const StmtDesIOArrayItem& design : m_group->m_designs) {
            add_design_row(*m_inGroup, design.GetFilename(), design_description(design.GetFilename()));
        }
        m_description = m_group->GetStmtGrpDesc();
    }
    // Must follow the group's designs, since every other method takes the row at count - 1 for the
    // end row.
    add_design_row(*m_inGroup, kEndRow, "");
    m_inGroup->SelectRow(m_inGroup->topLevelItemCount() - 1);
    // Fills the edits from m_name and m_description, so it has to come after the description was
    // taken from the group.
    UpdateData(false);
    GetDlgItem(kIdDescription)->setFocus();
    CenterWindow();
    // Filling the dialog is no change by the user, so the flag is cleared once everything is in
    // place.
    SetModified(false);
    // As in MFC, false tells the framework that the focus was already set here.
    return false;
}

void EditStmtGrpDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Text(dx, kIdDescription, m_description);
    DDX_Text(dx, kIdName, m_name);
}

void EditStmtGrpDlg::OnAdd() {
    AddRows(selected_rows(*m_available));
}

// Copies the given rows of the available list into the group's list. The available list keeps its
// rows and no check for duplicates is made, so a design can be in a group more than once.
void EditStmtGrpDlg::AddRows(const std::vector<int>& rows) {
    if (rows.empty()) {
        AfxMessageBox("No designs are selected.", MB_OK);
        return;
    }
    const std::vector<int> targets = selected_rows(*m_inGroup);
    // The first selected row, or the end row when none is selected. With A, B, <end> and B
    // selected, `before` is 1: X goes in at 1 and Y at 2, giving A, X, Y, B, <end>. Without the
    // increment below, Y would land ahead of X.
    int before = targets.empty() ? m_inGroup->topLevelItemCount() - 1 : targets.front();
    for (const int row : rows) {
        const QTreeWidgetItem* item = m_available->topLevelItem(row);
        add_design_row(*m_inGroup, platform::fromQt(item->text(0)), platform::fromQt(item->text(1)), before);
        ++before;
    }
    SetModified();
}

// Adds one design at most: the double-clicked row becomes the selection, and only the first
// selected row is passed on. An empty list is passed on too, so that AddRows gives its message.
void EditStmtGrpDlg::OnDblclkAvailable() {
    const int row = m_available->GetDblClkPos();
    if (row >= 0) {
        m_available->SelectRow(row);
    }
    const std::vector<int> rows = selected_rows(*m_available);
    AddRows(rows.empty() ? rows : std::vector<int>{rows.front()});
}

void EditStmtGrpDlg::OnRemove() {
    RemoveFirstSelected();
}

void EditStmtGrpDlg::OnDblclkInGroup() {
    const int row = m_inGroup->GetDblClkPos();
    if (row >= 0) {
        m_inGroup->SelectRow(row);
    }
    RemoveFirstSelected();
}

void EditStmtGrpDlg::RemoveFirstSelected() {
    const std::vector<int> rows = selected_rows(*m_inGroup);
    const int last = m_inGroup->topLevelItemCount() - 1;
    // The end row is the last one, so `>= last` keeps it from being removed.
    if (rows.empty() || rows.front() >= last) {
        return;
    }
    // takeTopLevelItem only detaches the item and leaves it to the caller, hence the delete.
    delete m_inGroup->takeTopLevelItem(rows.front());
    // Selects the row that moved up, so Remove can be repeated. Removing B from A, B, C, <end>
    // selects C at row 1; removing the last design selects the end row, where a further Remove
    // does nothing.
    m_inGroup->SelectRow(rows.front());
    SetModified();
}

void EditStmtGrpDlg::OnClearAll() {
    m_inGroup->clear();
    // clear() took the end row away as well.
    add_design_row(*m_inGroup, kEndRow, "");
    m_inGroup->SelectRow(0);
    SetModified();
}

// Each early return leaves the dialog open with the group unchanged, because the group is written
// only after the name has passed.
void EditStmtGrpDlg::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    m_name = platform::trim(m_name);
    if (m_name.empty()) {
        AfxMessageBox("Statement group must have a name.", MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(kIdName)->setFocus();
        return;
    }
    if (m_group != nullptr) {
        m_group->SetStmtGrpDesc(m_description);
        std::vector<StmtDesIOArrayItem> designs;
        // `row + 1` leaves out the end row: of 3 rows, rows 0 and 1 are saved. The entries are
        // made anew from the file names and replace the group's former list as a whole.
        for (int row = 0; row + 1 < m_inGroup->topLevelItemCount(); ++row) {
            designs.emplace_back(m_inGroup->RowName(row));
        }
        m_group->m_designs = std::move(designs);
    }
    EndDialog(IDOK);
}
