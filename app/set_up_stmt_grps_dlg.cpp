/*
 * Runs a dialog over a collection of statement group names and its current index. Handlers change
 * the index or a group file and then mostly call Refresh, which rebuilds the combo box, rereads
 * the current group from its file and shows it. m_group holds that group in memory and
 * m_currentName the name it was shown under; a button acts only while the combo box still carries
 * that name. A typed name is settled when the combo box loses the focus, so the buttons move the
 * focus before they act.
 */
#include "app/set_up_stmt_grps_dlg.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/copy_stmt_grp_dlg.h"
#include "app/edit_stmt_grp_dlg.h"
#include "app/stmt_grp_design_list.h"
#include "app/stmt_grp_opts_dlg.h"
#include "engine/bfit_list_ctrl.h"
#include "model/stmt_grp.h"
#include "platform/core/file_names.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_bitmap_button.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

// Layout measures, in dialog units.
constexpr int kWidthUnits = 300;
constexpr int kHeightUnits = 176;
constexpr int kMargin = 7;
constexpr int kLabelWidth = 62;
constexpr int kRowHeight = 12;
constexpr int kRowGap = 5;
constexpr int kArrowSize = 14;
constexpr int kButtonWidth = 54;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

constexpr unsigned kEditTemplate = 1230;
constexpr unsigned kCopyTemplate = 1240;

// Releases the busy flag however the handler that set it ends.
class BusyFlag {
public:
    // Ending the guard sets the flag to false instead of restoring an earlier value, so guards on
    // one flag must not nest. SelectGroup therefore tests the flag before it makes one.
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

// Builds and connects the controls but shows no group yet; the first group is read by Refresh in
// OnInitDialog. The controls must have their ids before LayOut runs, because it fetches several of
// them with GetDlgItem.
SetUpStmtGrpsDlg::SetUpStmtGrpsDlg(QWidget* parent, unsigned templateId) : kvDialog(templateId, parent) {
    SetWindowText("Set Up Statement Groups");
    auto* groupLabel = new QLabel(QStringLiteral("&Statement Group:"), this);
    m_combo = AddControl(kIdGroup, new kvComboBox(kvComboBox::Style::DropDown, false, this));
    groupLabel->setBuddy(m_combo);
    m_previous = AddControl(kIdPrevious, new kvBitmapButton(this));
    m_next = AddControl(kIdNext, new kvBitmapButton(this));
    auto* descriptionLabel = new QLabel(QStringLiteral("Description:"), this);
    AddControl(kIdDescription, new QLabel(this));
    m_list = AddControl(kIdDesigns, new BFitListCtrl(this));
    AddButton(kIdOptions, "&Options...");
    AddButton(kIdEditGroup, "&Edit Group...");
    AddButton(kIdCopy, "Co&py");
    AddButton(kIdDelete, "Dele&te");
    AddButton(kIdClose, "&Close");
    AddButton(IDHELP, "&Help");
    for (QPushButton* arrow : {static_cast<QPushButton*>(m_previous), static_cast<QPushButton*>(m_next)}) {
        // Push buttons in a Qt dialog are auto-default unless told otherwise, so a focused arrow
        // could become the button that Enter presses.
        arrow->setAutoDefault(false);
    }

    MapSelChange(kIdGroup, [this] { OnSelChangeGroup(); });
    // The handler is told which control gets the focus, so that SelectGroup can leave a typed name
    // alone when that control is Close.
    MapKillFocus(kIdGroup, [this](int newFocusId) { SelectGroup(newFocusId); });
    MapClicked(kIdPrevious, [this] { OnPrevious(); });
    MapClicked(kIdNext, [this] { OnNext(); });
    MapClicked(kIdOptions, [this] {
        TakeFocus(kIdOptions);
        EditOptions();
    });
    MapClicked(kIdEditGroup, [this] {
        TakeFocus(kIdEditGroup);
        EditGroup();
    });
    MapClicked(kIdCopy, [this] {
        TakeFocus(kIdCopy);
        CopyGroup();
    });
    MapClicked(kIdDelete, [this] {
        TakeFocus(kIdDelete);
        DeleteGroup();
    });
    MapClicked(kIdClose, [this] { OnCancel(); });
    LayOut(groupLabel, descriptionLabel);
}

SetUpStmtGrpsDlg::~SetUpStmtGrpsDlg() = default;

// The name row with its arrows and the description row on top, the design list below them, and the
// buttons in a column on the right.
void SetUpStmtGrpsDlg::LayOut(QWidget* groupLabel, QWidget* descriptionLabel) {
    const kvDialogUnit du(*this);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.X(kMargin));
    auto* left = new QVBoxLayout;
    left->setSpacing(du.Y(kRowGap));
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(du.X(2));
    groupLabel->setFixedWidth(du.X(kLabelWidth));
    m_combo->setFixedHeight(du.Y(kRowHeight));
    nameRow->addWidget(groupLabel);
    nameRow->addWidget(m_combo, 1);
    for (QWidget* arrow : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next)}) {
        arrow->setFixedSize(du.Size(kArrowSize, kArrowSize));
        nameRow->addWidget(arrow);
    }
    left->addLayout(nameRow);
    auto* descriptionRow = new QHBoxLayout;
    descriptionLabel->setFixedWidth(du.X(kLabelWidth));
    GetDlgItem(kIdDescription)->setFixedHeight(du.Y(kRowHeight));
    descriptionRow->addWidget(descriptionLabel);
    descriptionRow->addWidget(GetDlgItem(kIdDescription), 1);
    left->addLayout(descriptionRow);
    left->addWidget(m_list, 1);
    main->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(du.Y(kButtonGap));
    for (const int id : {kIdOptions, kIdEditGroup, kIdCopy, kIdDelete}) {
        GetDlgItem(id)->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(GetDlgItem(id));
    }
    buttons->addStretch(1);
    // The cast gives both ids the same type, which the braced list needs to be deduced.
    for (const int id : {static_cast<int>(kIdClose), IDHELP}) {
        GetDlgItem(id)->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(GetDlgItem(id));
    }
    main->addLayout(buttons);
    resize(du.Size(kWidthUnits, kHeightUnits));
    // Applies the layout at once instead of waiting for the dialog to be shown.
    main->activate();
}

bool SetUpStmtGrpsDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    set_up_design_columns(*m_list);
    m_previous->LoadBitmaps("ZVMOVELEFT", "ZVMOVELEFTD", "ZVMOVELEFTX");
    m_next->LoadBitmaps("ZVMOVERIGHT", "ZVMOVERTD", "ZVMOVERTX");
    // The columns must be set up before this, since Refresh adds the rows of the design list.
    Refresh();
    UpdateData(false);
    CenterWindow();
    return true;
}

void SetUpStmtGrpsDlg::OnCancel() {
    // SelectGroup ignores a focus change to Close, so a half-typed name is dropped here without
    // the question about creating a group.
    TakeFocus(kIdClose);
    EndDialog(kClosed);
}

std::string SetUpStmtGrpsDlg::ComboText() const {
    return m_combo->GetWindowText();
}

void SetUpStmtGrpsDlg::Refresh() {
    const std::vector<std::string>& names = m_collection.m_grpFiles;
    const short count = static_cast<short>(names.size());
    m_combo->ResetContent();
    for (const std::string& name : names) {
        m_combo->AddString(name);
    }
    // The index stays inside the list whatever changed it.
    short index = std::clamp<short>(m_collection.GetCurrentStmtGrpFile(), 0, std::max<short>(count - 1, 0));
    // The clamped index is stored back, so the collection and the dialog agree. With three names
    // an index of 3 becomes 2; with none it becomes 0.
    m_collection.SetCurrentStmtGrpFile(index);
    // Dropped before the read, so a failed read leaves no group and CanActOnGroup refuses the
    // buttons until another one is read.
    m_group.reset();
    std::string description;
    if (count == 0) {
        m_currentName.clear();
        m_combo->SetCurSel(-1);
        m_list->clear();
    } else {
        m_currentName = names[static_cast<std::size_t>(index)];
        // The same index serves the names and the combo box entries, so the entries must keep the
        // order of the names. The selection also has to come before the read below, which takes
        // the group's name from the combo box text.
        m_combo->SetCurSel(index);
        short status = StmtGrp::kGrpOk;
        std::unique_ptr<StmtGrp> group = StmtGrp::ReadStmtGrp(ComboText(), &status);
        if (status == StmtGrp::kGrpOk && group) {
            m_group = std::move(group);
            description = m_group->GetStmtGrpDesc();
            FillDesignList();
        } else {
            // The name stays current and the arrows are still set below, so the user can move on
            // from a group that cannot be read.
            AfxMessageBox("Unable to read in the current statement group.", MB_OK | MB_ICONINFORMATION);
            m_list->clear();
        }
    }
    // The description is still empty when there is no group or its read failed, which clears the
    // text of the group shown before.
    SetDlgItemText(kIdDescription, description);
    // With three groups, index 0 leaves just Next enabled, index 1 both arrows and index 2 just
    // Previous.
    m_previous->setEnabled(count > 0 && index > 0);
    m_next->setEnabled(count > 0 && index < count - 1);
    // Filling the controls from the file is no change by the user.
    SetModified(false);
}

void SetUpStmtGrpsDlg::FillDesignList() {
    // Painting is held back until the rows are in, so the list is redrawn once. The caller must
    // have read a group, since m_group is used here without a test.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (const StmtDesIOArrayItem& design : m_group->m_designs) {
        add_design_row(*m_list, design.GetFilename(), design_description(design.GetFilename()));
    }
    m_list->setUpdatesEnabled(true);
}

std::optional<short> SetUpStmtGrpsDlg::IndexOf(const std::string& name) const {
    const std::vector<std::string>& names = m_collection.m_grpFiles;
    // Trying the exact name first keeps names apart that differ only in case: with "Abc" and "ABC"
    // listed, "ABC" gives 1, while "abc" falls through to the second search and gives 0.
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        it = std::find_if(names.begin(), names.end(),
                          [&](const std::string& each) { return platform::equalsNoCase(each, name); });
    }
    if (it == names.end()) {
        return std::nullopt;
    }
    return static_cast<short>(it - names.begin());
}

// A name that is not in the collection leaves the current index as it was. This moves the index
// alone; the controls follow with the next Refresh.
void SetUpStmtGrpsDlg::PointAt(const std::string& name) {
    if (const std::optional<short> index = IndexOf(name)) {
        m_collection.SetCurrentStmtGrpFile(*index);
    }
}

void SetUpStmtGrpsDlg::OnSelChangeGroup() {
    const int selected = m_combo->GetCurSel();
    // Without a selected entry there is no text to look up.
    if (selected == CB_ERR) {
        return;
    }
    const std::string text = m_combo->GetLBText(selected);
    const auto& names = m_collection.m_grpFiles;
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const std::string& each) { return platform::equalsNoCase(each, text); });
    if (it != names.end()) {
        m_collection.SetCurrentStmtGrpFile(static_cast<short>(it - names.begin()));
    }
    Refresh();
}

void SetUpStmtGrpsDlg::OnPrevious() {
    // This test also covers an empty collection, whose index Refresh has set to 0.
    if (m_collection.GetCurrentStmtGrpFile() <= 0) {
        return;
    }
    m_collection.DecCurrentStmtGrpFile();
    Refresh();
}

void SetUpStmtGrpsDlg::OnNext() {
    // At the last of three groups this compares 2 + 1 with 3 and stops; with no groups it compares
    // 1 with 0.
    if (m_collection.GetCurrentStmtGrpFile() + 1 >= static_cast<int>(m_collection.m_grpFiles.size())) {
        return;
    }
    m_collection.IncCurrentStmtGrpFile();
    Refresh();
}

void SetUpStmtGrpsDlg::SelectGroup(int newFocusId) {
    // The message boxes and the edit dialog opened below take the focus themselves, which can
    // bring this handler in again; the busy flag ends that second call at once.
    if (newFocusId == kIdClose || m_busy) {
        return;
    }
    const BusyFlag busy(m_busy);
    const std::string text = platform::trim(ComboText());
    if (text.empty()) {
        // A blank name is an error only when there are groups to choose from. With none, the box
        // is rightly empty and may be left.
        if (!m_collection.EmptyStmtGrpCollection()) {
            AfxMessageBox("A blank statement group filename is not allowed.", MB_OK | MB_ICONINFORMATION);
            m_combo->setFocus();
        }
        return;
    }
    // The trimmed text goes back into the box because WriteGroup and CanActOnGroup read it from
    // there: " Sales " has to be "Sales" by then.
    m_combo->SetWindowText(text);
    // Leaving the box with its name unchanged must not read the group again.
    if (text == m_currentName) {
        return;
    }
    if (const int found = m_combo->FindStringExact(-1, text); found != CB_ERR) {
        m_combo->SetCurSel(found);
        // The entry's own text is looked up instead of the typed one, so the spelling in the list
        // is the one that counts.
        PointAt(m_combo->GetLBText(found));
        Refresh();
        return;
    }
    const std::string question = platform::format("The statement group %s cannot be found.", text.c_str()) +
                                 "  Do you want to create a new statement group using this name?";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        // After a No the typed text stays in the box. It differs from m_currentName, so the
        // buttons do nothing until the name is settled.
        m_combo->setFocus();
        return;
    }
    m_combo->AddString(text);
    m_combo->SetWindowText(text);
    // The new group starts empty and is written under the combo box text, which was set just
    // before.
    m_group = std::make_unique<StmtGrp>();
    if (WriteGroup() != StmtGrp::kGrpOk) {
        return;
    }
    // The name joins the collection only after its file was written. PointAt then looks it up, so
    // nothing here depends on where the collection put it.
    m_collection.AddFilenameToCollection(text);
    PointAt(text);
    // The new group is the current one now, so the edit that follows may act on it.
    m_currentName = text;
    EditGroup();
    // EditGroup refreshes too, but not when it returns early at its own check.
    Refresh();
}

short SetUpStmtGrpsDlg::WriteGroup() {
    // The combo box text is the file name to be, so callers that save under another name put that
    // name into the box first.
    return WriteGroupAs(ComboText());
}

short SetUpStmtGrpsDlg::WriteGroupAs(const std::string& name) {
    // With no group in memory the failure is returned without a message.
    if (!m_group) {
        return StmtGrp::kGrpCannotOpenForWrite;
    }
    const short status = m_group->WriteStmtGrp(name);
    // A change by another process gets its own message, because the user has to enter the changes
    // again; other failures are reported as a file that could not be opened.
    if (status == StmtGrp::kGrpLevelChanged) {
        AfxMessageBox(std::string("Another process has modified this statement group. ") +
                          "In order not to lose information, you will have to reenter your changes.",
                      MB_OK | MB_ICONINFORMATION);
    } else if (status != StmtGrp::kGrpOk) {
        AfxMessageBox("Unable to open the file to write out the statement group " + name,
                      MB_OK | MB_ICONINFORMATION);
    }
    return status;
}

bool SetUpStmtGrpsDlg::CanActOnGroup() const {
    const std::string text = ComboText();
    // The comparison heeds case, and it fails after a declined name: with "Sales" current and
    // "Sales2" still in the box, no button may act on "Sales".
    return !m_collection.EmptyStmtGrpCollection() && m_group && !text.empty() && text == m_currentName;
}

bool SetUpStmtGrpsDlg::RunOptionsSheet(StmtGrp& group) {
    // Starts as false, so a sheet that does not set it leads to no write.
    bool changed = false;
    StmtGrpOptsDlg sheet(this, &group, &changed);
    sheet.DoModal();
    return changed;
}

void SetUpStmtGrpsDlg::EditOptions() {
    if (!CanActOnGroup()) {
        return;
    }
    if (RunOptionsSheet(*m_group)) {
        // WriteGroup tells the user about a failure itself, so its status is not looked at.
        WriteGroup();
    }
}

void SetUpStmtGrpsDlg::EditGroup() {
    if (!CanActOnGroup()) {
        return;
    }
    const std::string name = ComboText();
    EditStmtGrpDlg dialog(this, kEditTemplate, name, m_group.get());
    if (dialog.DoModal() == IDOK) {
        const std::string newName = platform::trim(dialog.GetName());
        // A change of case alone is saved under the old spelling. RenameGroup would refuse it,
        // because IndexOf ignores case in its second search and would find this very group.
        if (platform::equalsNoCase(newName, name)) {
            WriteGroup();
        } else {
            RenameGroup(name, newName);
        }
    }
    // Rereads the file after OK and Cancel alike, so changes the dialog made to the group in
    // memory without a write do not stay on screen.
    Refresh();
}

SetUpStmtGrpsDlg::Deletion SetUpStmtGrpsDlg::DeleteGroupFile(const std::string& name) {
    std::string path = name;
    // Turns the name into a path in place. When the name is refused, nothing is deleted and the
    // name with its extension is returned for the caller's message.
    if (!StmtGrp::BuildStmtGrpFilename(path)) {
        return {name + ".ZVN", false};
    }
    return {path, x_delete_file(path) != 0};
}

void SetUpStmtGrpsDlg::RenameGroup(const std::string& oldName, const std::string& newName) {
    // IndexOf also matches without regard to case, so "SALES" is refused while "Sales" is listed.
    if (IndexOf(newName)) {
        AfxMessageBox(
            platform::format(
                "Unable to rename the statement group %s because the statement group %s already exists.",
                oldName.c_str(), newName.c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Saved as a new file under the new name first; the old file goes only once the new one is there.
    m_group->ClearInternalFilename();
    if (WriteGroupAs(newName) != StmtGrp::kGrpOk) {
        return;
    }
    const Deletion old = DeleteGroupFile(oldName);
    if (!old.deleted) {
        // Neither lost nor doubled: the new file goes again. Should that fail too, both files are
        // there, and the list shows both.
        if (!DeleteGroupFile(newName).deleted) {
            m_collection.AddFilenameToCollection(newName);
        }
        AfxMessageBox(
            platform::format("Unable to delete the statement group file %s.  Statement group not renamed.",
                             old.file.c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The current index must still point at the old group here; it does, since nothing above moves
    // it.
    const short index = m_collection.GetCurrentStmtGrpFile();
    if (index >= 0 && index < static_cast<short>(m_collection.m_grpFiles.size())) {
        m_collection.m_grpFiles.erase(m_collection.m_grpFiles.begin() + index);
    }
    // Selecting the added entry puts the new name into the combo box. The index is looked up
    // afresh below, because the erase has shifted the names behind the old one.
    m_combo->SetCurSel(m_combo->AddString(newName));
    m_collection.AddFilenameToCollection(newName);
    PointAt(newName);
}

void SetUpStmtGrpsDlg::CopyGroup() {
    if (!CanActOnGroup()) {
        return;
    }
    CopyStmtGrpDlg dialog(this, kCopyTemplate);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const std::string name = platform::trim(dialog.GetName());
    if (name.empty()) {
        AfxMessageBox("Statement group must have a name.", MB_OK | MB_ICONEXCLAMATION);
        setFocus();
        return;
    }
    if (const std::optional<short> existing = IndexOf(name)) {
        const std::string question = platform::format(
            "The statement group %s already exists.  Do you wish to replace it?", name.c_str());
        // No is the default button, so a quick Enter does not replace a group.
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES) {
            // The save replaces the file whole, and a failed save leaves the group it was to replace.
            m_combo->SetWindowText(name);
            m_group->ClearInternalFilename();
            if (WriteGroup() == StmtGrp::kGrpOk) {
                // The index moves to the replaced group only after a good write. Otherwise it
                // stays on the source group, and Refresh brings that one and its name back.
                m_collection.SetCurrentStmtGrpFile(*existing);
            }
        }
        Refresh();
        return;
    }
    // WriteGroup saves under the combo box text, so the new name has to be there first. After a
    // failed write Refresh restores the old name.
    m_combo->SetWindowText(name);
    m_group->ClearInternalFilename();
    // Listed only once its file is there.
    if (WriteGroup() == StmtGrp::kGrpOk) {
        m_collection.AddFilenameToCollection(name);
        m_combo->AddString(name);
        PointAt(name);
    }
    Refresh();
}

void SetUpStmtGrpsDlg::DeleteGroup() {
    if (!CanActOnGroup()) {
        return;
    }
    const std::string name = ComboText();
    const std::string question =
        platform::format("The statement group %s will be deleted.  Are you sure?", name.c_str());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES) {
        // The name leaves the collection only once the file is gone, so a group that could not be
        // deleted stays listed.
        if (DeleteGroupFile(name).deleted) {
            auto& names = m_collection.m_grpFiles;
            const short index = m_collection.GetCurrentStmtGrpFile();
            if (index >= 0 && index < static_cast<short>(names.size())) {
                names.erase(names.begin() + index);
            }
            // Deleting the last of three groups leaves index 2 with two names, so it steps back to
            // 1. Deleting an earlier one keeps the index, which then names the group that
            // followed.
            if (m_collection.GetCurrentStmtGrpFile() == static_cast<short>(names.size()) && !names.empty()) {
                m_collection.DecCurrentStmtGrpFile();
            }
        } else {
            AfxMessageBox(platform::format("Unable to delete the statement group file %s.", name.c_str()),
                          MB_OK | MB_ICONEXCLAMATION);
        }
    }
    Refresh();
}
