/*
 * Runs a dialog that edits prefix groups kept together in one file. ReadGroups loads them into
 * m_groups, m_index picks the current one, ShowGroup copies it into the boxes, and SaveGroup
 * copies the boxes back and writes the file. Leaving the name or Partner box settles its contents
 * in a focus-loss handler, so the buttons that move, delete, edit prefixes or confirm first call
 * ButtonTakesFocus and go on only if that succeeded. The name list and the group vector keep the
 * same order, so a position in one is an index in the other. m_changed gathers edits until a write
 * succeeds.
 */
#include "app/prefix_group_setup_dlg.h"

#include <algorithm>
#include <charconv>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/prefix_list_dlg.h"
#include "app/prefixes_dlg.h"
#include "editor/edit_filter.h"
#include "gl/account_keys.h"
#include "gl/gl_partner_cursor.h"
#include "gl/glm_data_file.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/core/values.h"
#include "platform/kvio/kvio_status.h"
#include "platform/ui/kv_bitmap_button.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/kv_help.h"
#include "platform/ui/kv_list_box.h"

namespace {

constexpr const char* kFileName = "PREFIXES";
constexpr int kPrefixesTemplate = 1290;
constexpr int kPrefixListTemplate = 1300;
// Eight digits reach at most 99999999, which fits the int and std::int32_t casts made of a partner
// number further down.
constexpr int kPartnerDigits = 8;

// Layout measures, in dialog units.
constexpr int kWidthUnits = 229;
constexpr int kHeightWithPartners = 169;
constexpr int kHeightWithoutPartners = 149;
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kArrowWidth = 20;
constexpr int kListHeight = 52;

// Fills in tokens such as <9.1> with the custom descriptions. A text holding such a token must
// pass through here before it is shown.
std::string R(const std::string& text) {
    return kvString::ReplaceCustomDescriptions(text);
}

} // namespace

// Qt's default tab order follows the order in which the controls are created, and plain Enter also
// moves along it (see keyPressEvent), so reordering these lines changes how the user walks through
// the dialog. The partner controls exist only for the kWithPartners template; otherwise m_partner
// stays null, and code that uses it has to allow for that.
PrefixGroupSetupDlg::PrefixGroupSetupDlg(QWidget* parent, unsigned templateId, GlmDataFile* file)
    : kvDialog(templateId, parent), m_glmFile(file) {
    SetWindowText("Set Up Prefix Groups");
    const bool partnerControls = templateId == kWithPartners;

    auto* nameLabel = AddControl(kIdNameLabel, new QLabel(QStringLiteral("&Prefix group:"), this));
    m_name = AddControl(kIdName, new kvComboBox(kvComboBox::Style::DropDown, false, this));
    m_previous = AddControl(kIdPrevious, new kvBitmapButton(this));
    m_next = AddControl(kIdNext, new kvBitmapButton(this));
    auto* descriptionLabel =
        AddControl(kIdDescriptionLabel, new QLabel(QStringLiteral("De&scription:"), this));
    m_description = AddControl(kIdDescription, new QLineEdit(this));
    auto* typeLabel = AddControl(kIdTypeLabel, new QLabel(QStringLiteral("&Type:"), this));
    m_type = AddControl(kIdType, new kvListBox(this));
    QPushButton* enter = AddButton(kIdEnterPrefixes, "&Enter prefixes...");
    QLabel* partnerLabel = nullptr;
    QPushButton* partnerList = nullptr;
    if (partnerControls) {
        partnerLabel = AddControl(kIdPartnerLabel, new QLabel(QStringLiteral("P&artner:"), this));
        m_partner = AddControl(kIdPartner, new EditFilter(this));
        partnerList = AddButton(kIdPartnerList, "&List...");
        partnerLabel->setBuddy(m_partner);
    }
    QPushButton* ok = AddButton(IDOK, "&OK");
    ok->setDefault(true);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel");
    QPushButton* help = AddButton(IDHELP, "&Help");
    QPushButton* remove = AddButton(kIdDelete, "&Delete");
    // The & in a label's text works as an access key only once the label has a buddy to pass the
    // focus to.
    nameLabel->setBuddy(m_name);
    descriptionLabel->setBuddy(m_description);
    typeLabel->setBuddy(m_type);

    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
    MapClicked(kIdPrevious, [this] { OnMove(-1); });
    MapClicked(kIdNext, [this] { OnMove(1); });
    MapClicked(kIdDelete, [this] { DeleteGroup(); });
    MapClicked(kIdEnterPrefixes, [this] { EnterPrefixes(); });
    MapClicked(kIdPartnerList, [this] { OnPartnerList(); });
    MapSelChange(kIdName, [this] { OnNameChosen(); });
    MapSelChange(kIdType, [this] { OnTypeChange(); });
    // These two handlers receive the id of the control that gains the focus, which lets them stand
    // aside for buttons such as Cancel.
    MapKillFocus(kIdName, [this](int to) { SelectGroup(to); });
    MapKillFocus(kIdPartner, [this](int to) { OnPartnerKillFocus(to); });
    // Editing the box at fault starts over.
    MapEditChange(kIdName, [this] { m_focusRefused = false; });
    MapEditChange(kIdPartner, [this] { m_focusRefused = false; });

    const kvDialogUnit du(*this);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    grid->setHorizontalSpacing(du.X(kGap));
    grid->setVerticalSpacing(du.Y(kGap));
    int row = 0;
    grid->addWidget(nameLabel, row, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    for (kvBitmapButton* arrow : {m_previous, m_next}) {
        arrow->setFixedSize(du.Size(kArrowWidth, kButtonHeight));
        nameRow->addWidget(arrow);
    }
    grid->addLayout(nameRow, row++, 1);
    grid->addWidget(descriptionLabel, row, 0);
    grid->addWidget(m_description, row++, 1);
    grid->addWidget(typeLabel, row, 0, Qt::AlignTop);
    m_type->setMinimumHeight(du.Y(kListHeight));
    grid->addWidget(m_type, row++, 1);
    grid->addWidget(enter, row++, 1, Qt::AlignLeft);
    if (partnerControls) {
        grid->addWidget(partnerLabel, row, 0);
        auto* partnerRow = new QHBoxLayout;
        partnerRow->addWidget(m_partner, 1);
        partnerList->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        partnerRow->addWidget(partnerList);
        grid->addLayout(partnerRow, row++, 1);
    }
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(du.Y(kGap));
    for (QPushButton* button : {ok, cancel, help, remove}) {
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // By now row equals the number of rows used, 4 without the partner row and 5 with it, so the
    // button column spans the full height of the grid. This line has to stay after the last row is
    // added.
    grid->addLayout(buttons, 0, 2, row, 1);
    grid->setColumnStretch(1, 1);
    resize(du.Size(kWidthUnits, partnerControls ? kHeightWithPartners : kHeightWithoutPartners));
    grid->activate();
}

PrefixGroupSetupDlg::~PrefixGroupSetupDlg() = default;

// The order of the entries is a contract with PositionToCriterion and CriterionToPosition. The
// first three are fixed; each further level and the partner pair push later entries down. With 2
// levels and partners the list has six entries: the second level at position 3, each partner at 4
// and the single partner at 5.
std::vector<std::string> PrefixGroupSetupDlg::TypeEntries(int levels, bool partners) {
    std::vector<std::string> entries = {"Custom prefix group", "Single statement consolidating all prefixes",
                                        R("Separate statement for each <9.1>")};
    if (levels >= 2) {
        entries.push_back(R("Separate statement for each <9.9>"));
    }
    if (levels >= 3) {
        entries.push_back(R("Separate statement for each <9.10>"));
    }
    if (partners) {
        entries.emplace_back("Separate statement for each partner");
        entries.emplace_back("Single statement consolidating partner");
    }
    return entries;
}

// Positions 0 to 2 mean the same for any number of levels; from 3 on the meaning depends on it.
// Position 4 is the third level with 3 levels, each partner with 2, and the single partner with 1.
// A new entry in TypeEntries needs a matching change here and in CriterionToPosition.
short PrefixGroupSetupDlg::PositionToCriterion(int position, int levels) {
    switch (position) {
    case 0:
        return PrefixGrp::CustomPrefixGroup;
    case 1:
        return PrefixGrp::SingleConsolidated;
    case 2:
        return PrefixGrp::SeparateForEachA;
    case 3:
        return levels >= 2 ? PrefixGrp::SeparateForEachB : PrefixGrp::SeparateForEachPartner;
    case 4:
        if (levels >= 3) {
            return PrefixGrp::SeparateForEachC;
        }
        return levels == 2 ? PrefixGrp::SeparateForEachPartner : PrefixGrp::SinglePartner;
    case 5:
        return levels >= 3 ? PrefixGrp::SeparateForEachPartner : PrefixGrp::SinglePartner;
    default:
        return PrefixGrp::SinglePartner;
    }
}

// The inverse of PositionToCriterion for 1 to 3 levels. The partner entries follow the levels,
// hence the sums: with 1 level they are at 3 and 4, with 3 levels at 5 and 6. An unknown criterion
// falls into the default and gets the single partner's position, so callers ask IsOffered first.
int PrefixGroupSetupDlg::CriterionToPosition(short criterion, int levels) {
    switch (criterion) {
    case PrefixGrp::SingleConsolidated:
        return 1;
    case PrefixGrp::SeparateForEachA:
        return 2;
    case PrefixGrp::SeparateForEachB:
        return 3;
    case PrefixGrp::SeparateForEachC:
        return 4;
    case PrefixGrp::SeparateForEachPartner:
        return levels + 2;
    case PrefixGrp::CustomPrefixGroup:
        return 0;
    default:
        return levels + 3;
    }
}

// Must accept exactly the criteria TypeEntries lists for the same arguments. If it accepted more,
// ShowGroup would select a position that belongs to another type, and the next save would store
// that type in the group.
bool PrefixGroupSetupDlg::IsOffered(short criterion, int levels, bool partners) {
    switch (criterion) {
    case PrefixGrp::SingleConsolidated:
    case PrefixGrp::SeparateForEachA:
    case PrefixGrp::CustomPrefixGroup:
        return true;
    case PrefixGrp::SeparateForEachB:
        return levels >= 2;
    case PrefixGrp::SeparateForEachC:
        return levels >= 3;
    case PrefixGrp::SeparateForEachPartner:
    case PrefixGrp::SinglePartner:
        return partners;
    default:
        return false;
    }
}

int PrefixGroupSetupDlg::Message(const std::string& text, unsigned style) {
    // A message box takes the focus away from the control the user was in. Without this flag that
    // loss would run SelectGroup or OnPartnerKillFocus and could raise a second box about the same
    // input.
    m_inMessage = true;
    const int answer = platform::messageBox(text, std::string(), style);
    m_inMessage = false;
    return answer;
}

bool PrefixGroupSetupDlg::ReadGroups() {
    PrefixGrpCollection::StatusType status = PrefixGrpCollection::kPrefixOk;
    m_groups = PrefixGrpCollection::ReadPrefixGrpCollection(kFileName, &status);
    if (m_groups == nullptr) {
        switch (status) {
        // A missing folder or file is a normal first start and gives an empty collection that can
        // be filled and written. The other failures leave m_groups null, so that no empty
        // collection can replace groups that are stored but could not be read.
        case PrefixGrpCollection::kPrefixFolderNotFound:
        case PrefixGrpCollection::kPrefixNoFile:
            m_groups = std::make_unique<PrefixGrpCollection>();
            break;
        case PrefixGrpCollection::kPrefixInUse:
            Message("Prefix group file is in use.", MB_OK | MB_ICONINFORMATION);
            break;
        default:
            Message("Unable to read the prefix group file.", MB_OK | MB_ICONINFORMATION);
            break;
        }
    }
    // Set after a failure too, so OnInitDialog does not repeat a read whose message the user has
    // already seen.
    m_read = true;
    return m_groups != nullptr;
}

bool PrefixGroupSetupDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    if (!m_read) {
        ReadGroups();
    }
    // The level count has to be known before FillTypes, and both lists have to be filled before
    // ShowGroup selects entries in them.
    m_levels = number_of_prefixes();
    FillNames();
    FillTypes();
    m_previous->LoadBitmaps("ZVMOVELEFT", "ZVMOVELEFTD", "ZVMOVELEFTX");
    m_next->LoadBitmaps("ZVMOVERIGHT", "ZVMOVERTD", "ZVMOVERTX");
    // Partner mode needs both the template with the controls and a GL that has partners. Without
    // it SaveGroup neither checks nor replaces the partner number of a single-partner group.
    if (m_partner != nullptr && partners_available(m_glmFile)) {
        m_partnerMode = true;
        m_partner->SetFilterMode(4);
        m_partner->setMaxLength(kPartnerDigits);
    }
    m_index = HasGroups() ? 0 : -1;
    ShowGroup();
    CenterWindow();
    m_help = std::make_unique<kvHelp>(*this, kHelpId);
    return true;
}

void PrefixGroupSetupDlg::FillNames() {
    m_name->ResetContent();
    if (m_groups != nullptr) {
        for (const PrefixGrp& group : m_groups->m_prefixGrps) {
            m_name->AddString(group.GetPrefixGrpName());
        }
    }
    m_name->SetCurSel(0);
}

void PrefixGroupSetupDlg::FillTypes() {
    m_type->ResetContent();
    for (const std::string& entry : TypeEntries(m_levels, partners_available(m_glmFile))) {
        m_type->AddString(entry);
    }
    m_type->SetCurSel(0);
}

// The extra entry is tested first because its position can be that of a regular type. With 1 level
// and no partners the regular entries are 0 to 2, so a stored second-level group is shown at 3;
// PositionToCriterion would read 3 as one statement per partner, and saving would change the
// group's type.
short PrefixGroupSetupDlg::SelectedCriterion() const {
    const int position = m_type->GetCurSel();
    if (m_extraCriterion >= 0 && position == m_type->GetCount() - 1) {
        return m_extraCriterion;
    }
    return PositionToCriterion(position, m_levels);
}

void PrefixGroupSetupDlg::EnablePartnerControls(bool enable) {
    if (!m_partnerMode) {
        return;
    }
    for (const int id : {kIdPartnerLabel, kIdPartner, kIdPartnerList}) {
        EnableDlgItem(id, enable);
    }
}

// Redraws all boxes from the current group, so text not yet stored by SaveGroup is lost. With no
// groups it empties them and disables the buttons that need one.
void PrefixGroupSetupDlg::ShowGroup() {
    // The extra entry of the group shown before goes first; otherwise it would stay in the list
    // and be counted as a regular type. takeItem hands the item to the caller, hence the delete.
    if (m_extraCriterion >= 0) {
        delete m_type->takeItem(m_type->GetCount() - 1);
        m_extraCriterion = -1;
    }
    std::string name;
    std::string description;
    long partner = 0;
    if (HasGroups()) {
        const PrefixGrp& group = Current();
        name = group.GetPrefixGrpName();
        description = group.GetPrefixGrpDesc();
        partner = group.GetSinglePartner();
        EnablePartnerControls(false);
        const short criterion = group.GetSelectionCriteria();
        if (IsOffered(criterion, m_levels, partners_available(m_glmFile))) {
            m_type->SetCurSel(CriterionToPosition(criterion, m_levels));
        } else {
            std::string text;
            group.TranslateSelectionCriteria(text);
            m_type->SetCurSel(m_type->AddString(R(text)));
            m_extraCriterion = criterion;
        }
        EnablePartnerControls(criterion == PrefixGrp::SinglePartner);
        EnableDlgItem(kIdDelete, true);
        EnableDlgItem(kIdPrevious, m_index > 0);
        EnableDlgItem(kIdNext, m_index + 1 < static_cast<int>(m_groups->m_prefixGrps.size()));
        // Position 0 is the custom group, the one type whose prefixes are entered by hand.
        EnableDlgItem(kIdEnterPrefixes, m_type->GetCurSel() == 0);
        m_name->SetCurSel(m_index);
    } else {
        for (const int id : {kIdDelete, kIdPrevious, kIdNext, kIdEnterPrefixes}) {
            EnableDlgItem(id, false);
        }
        EnablePartnerControls(false);
        m_name->SetCurSel(-1);
    }
    // Remembers the name as shown, so SelectGroup can tell a newly typed name from an untouched
    // one and restore it after a refusal. It is empty when there is no group.
    m_currentName = name;
    SetDlgItemText(kIdDescription, description);
    if (m_partner != nullptr) {
        SetDlgItemText(kIdPartner, partner < 1 ? std::string() : std::to_string(partner));
    }
}

void PrefixGroupSetupDlg::OnTypeChange() {
    EnableDlgItem(kIdEnterPrefixes, m_type->GetCurSel() == 0 && HasGroups());
    EnablePartnerControls(SelectedCriterion() == PrefixGrp::SinglePartner);
}

long PrefixGroupSetupDlg::PartnerInBox() const {
    if (m_partner == nullptr) {
        return 0;
    }
    // from_chars does not skip leading blanks, hence the trim. It leaves number at 0 when the text
    // does not start with a number or the value does not fit, and it stops at the first other
    // character, so "12a" gives 12.
    const std::string text = platform::trim(GetDlgItemText(kIdPartner));
    long number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Any status other than OK counts as not found, so a failed read is reported to the user like an
// unknown partner.
bool PrefixGroupSetupDlg::PartnerExists(long partner) const {
    GLPartnerCursor cursor(kvNum<long>(partner), m_glmFile);
    return cursor.FetchEQ(false) == kvioStatus::OK;
}

bool PrefixGroupSetupDlg::WriteGroups() {
    switch (m_groups->WritePrefixGrpCollection(kFileName)) {
    case PrefixGrpCollection::kPrefixOk:
        return true;
    case PrefixGrpCollection::kPrefixLevelChanged:
        Message(
            "Another process has modified the prefix group file.  In order not to lose information, you will "
            "have to reenter your changes.",
            MB_OK | MB_ICONINFORMATION);
        // The groups in memory are based on an outdated file, so the dialog closes instead of
        // letting the user try again. Callers that go on after a failed write must check IsRunning
        // first, as DeleteGroup does.
        EndDialog(IDCANCEL);
        return false;
    case PrefixGrpCollection::kPrefixInUse:
        Message("Unable to write because the prefix group file is in use by another process.",
                MB_OK | MB_ICONINFORMATION);
        return false;
    case PrefixGrpCollection::kPrefixCannotWrite:
        // The library has told the user already.
        return false;
    default:
        Message("Unable to write the prefix group file.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
}

// Works in two stages: the boxes are copied into the group in memory, then the file is written if
// m_changed is set. A refusal halfway does not undo what was already copied, and m_changed stays
// set, so the next successful save writes those edits as well.
bool PrefixGroupSetupDlg::SaveGroup() {
    if (!HasGroups() || m_index < 0) {
        return true;
    }
    PrefixGrp& group = Current();
    const std::string description = GetDlgItemText(kIdDescription);
    const long partner = m_partnerMode ? PartnerInBox() : 0;
    // An empty description box leaves the stored description as it is.
    if (!description.empty() && description != group.GetPrefixGrpDesc()) {
        group.SetPrefixGrpDesc(description);
        m_changed = true;
    }
    const short criterion = SelectedCriterion();
    if (criterion != group.GetSelectionCriteria()) {
        group.SetSelectionCriteria(criterion);
        m_changed = true;
        // The consolidation option and the partnership flag follow from the type and are set only
        // when the type changes. A custom group keeps its consolidation option; the default case
        // covers the types with a separate statement for each level.
        switch (criterion) {
        case PrefixGrp::SingleConsolidated:
            group.SetConsolidationOpt(PrefixGrp::ConsolidateStatements);
            group.SetPartnershipFlag(false);
            break;
        case PrefixGrp::SeparateForEachPartner:
            group.SetConsolidationOpt(PrefixGrp::SeparateStatements);
            group.SetPartnershipFlag(true);
            break;
        case PrefixGrp::SinglePartner:
            group.SetConsolidationOpt(PrefixGrp::ConsolidateStatements);
            group.SetPartnershipFlag(true);
            break;
        case PrefixGrp::CustomPrefixGroup:
            group.SetPartnershipFlag(false);
            break;
        default:
            group.SetConsolidationOpt(PrefixGrp::SeparateStatements);
            group.SetPartnershipFlag(false);
            break;
        }
    }
    if (criterion != PrefixGrp::SinglePartner) {
        // Clears a partner left over from an earlier type. This alone does not set m_changed, so
        // it reaches the file with the next write that has another cause.
        group.SetSinglePartner(0);
    } else if (m_partnerMode) {
        if (partner <= 0) {
            m_partner->setFocus();
            Message("Enter a partner.", MB_OK | MB_ICONINFORMATION);
            return false;
        }
        if (partner != group.GetSinglePartner()) {
            m_changed = true;
        }
        if (!PartnerExists(partner)) {
            m_partner->setFocus();
            Message(
                platform::format("Partner %d not found.  Enter a valid partner.", static_cast<int>(partner)),
                MB_OK | MB_ICONINFORMATION);
            return false;
        }
        group.SetSinglePartner(static_cast<std::int32_t>(partner));
    }
    if (!m_changed) {
        return true;
    }
    if (platform::trim(m_name->GetWindowText()).empty()) {
        m_name->setFocus();
        Message("Prefix group name cannot be blank.  Enter a name for this prefix group.", MB_OK);
        return false;
    }
    // Only a custom group keeps its own prefix rows. They are dropped here, just before the write,
    // so choosing another type and returning to custom before saving does not lose them.
    if (criterion != PrefixGrp::CustomPrefixGroup) {
        group.ClearPrefixList();
    }
    if (!WriteGroups()) {
        return false;
    }
    m_changed = false;
    return true;
}

void PrefixGroupSetupDlg::OnNameChosen() {
    const int chosen = m_name->GetCurSel();
    // The chosen name is read before SaveGroup, which works on the group that was current until
    // now. If the save is refused, the selection goes back to that group.
    const std::string name = m_name->GetLBText(chosen);
    if (!SaveGroup()) {
        m_name->SetCurSel(m_index);
        return;
    }
    for (std::size_t at = 0; at < m_groups->m_prefixGrps.size(); ++at) {
        if (m_groups->m_prefixGrps[at].GetPrefixGrpName() == name) {
            m_index = static_cast<int>(at);
            break;
        }
    }
    ShowGroup();
}

void PrefixGroupSetupDlg::SelectGroup(int newFocusId) {
    // Leaving for Cancel must not force a save, and leaving for Delete must not demand valid input
    // in a group about to be removed.
    if (m_inMessage || newFocusId == IDCANCEL || newFocusId == kIdDelete || !IsRunning()) {
        return;
    }
    m_focusRefused = false;
    // The group shown so far is saved before the typed name is looked at, because the other boxes
    // still hold its data and m_index still points to it. After a refusal the old name returns, so
    // the name box and the other boxes describe the same group.
    if (!m_currentName.empty() && !SaveGroup()) {
        m_name->SetWindowText(m_currentName);
        m_focusRefused = true;
        return;
    }
    const std::string typed = m_name->GetWindowText();
    const std::string name = platform::trim(typed);
    // A blank name is accepted only while there are no groups; otherwise ShowGroup puts the
    // current name back.
    if (name.empty()) {
        if (HasGroups()) {
            m_name->setFocus();
            Message("Enter a prefix group.", MB_OK | MB_ICONINFORMATION);
            m_focusRefused = true;
        }
        ShowGroup();
        return;
    }
    if (name.size() > kMaxNameLength) {
        m_name->setFocus();
        Message("Prefix group must be 50 characters or less.", MB_OK | MB_ICONINFORMATION);
        m_focusRefused = true;
        return;
    }
    if (name == m_currentName) {
        return;
    }
    // The trimmed name is tried first, then the text as typed, which finds a stored name that
    // itself has blanks around it.
    int found = m_name->FindStringExact(-1, name);
    if (found == CB_ERR) {
        found = m_name->FindStringExact(-1, typed);
    }
    if (found != CB_ERR) {
        m_index = found;
    } else {
        // Before the first group whose name orders after the new one, ignoring case.
        auto& groups = m_groups->m_prefixGrps;
        // With Alpha and Delta stored, a new beta goes in at position 1, before Delta. If no name
        // orders after the new one, it goes to the end.
        const auto at = std::find_if(groups.begin(), groups.end(), [&](const PrefixGrp& group) {
            return platform::compareNoCase(group.GetPrefixGrpName(), name) > 0;
        });
        // The position is computed before the insert, which invalidates the iterator. The name
        // list gets the new name at the same position, so its indexes still match those of the
        // vector.
        const int position = static_cast<int>(at - groups.begin());
        groups.insert(at, PrefixGrp(name, ""));
        m_name->InsertString(position, name);
        m_index = position;
        // The new group is only in memory so far; this flag makes the next SaveGroup write it.
        m_changed = true;
    }
    m_name->SetCurSel(m_index);
    ShowGroup();
}

// The first test covers a refusal raised when the mouse press moved the focus, the second one
// raised by TakeFocus itself. Both clear the flag, so the next click starts afresh.
bool PrefixGroupSetupDlg::ButtonTakesFocus(int id) {
    if (m_focusRefused) {
        m_focusRefused = false;
        return false;
    }
    TakeFocus(id);
    if (m_focusRefused) {
        m_focusRefused = false;
        return false;
    }
    return IsRunning();
}

void PrefixGroupSetupDlg::OnMove(int step) {
    if (!ButtonTakesFocus(step < 0 ? kIdPrevious : kIdNext)) {
        return;
    }
    // Computed after ButtonTakesFocus, because settling a typed name can change m_index. A new
    // name that lands at the end, followed by a click on Next, gives a target equal to the group
    // count and ends in the beep.
    const int target = m_index + step;
    if (!HasGroups() || target < 0 || target >= static_cast<int>(m_groups->m_prefixGrps.size())) {
        ShowGroup();
        MessageBeep(0);
        return;
    }
    if (!SaveGroup()) {
        return;
    }
    m_index = target;
    ShowGroup();
}

void PrefixGroupSetupDlg::DeleteGroup() {
    if (!ButtonTakesFocus(kIdDelete) || !HasGroups()) {
        return;
    }
    const std::string text =
        platform::format("Are you sure you want to delete prefix group %s?", m_name->GetWindowText().c_str());
    if (Message(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES) {
        auto& groups = m_groups->m_prefixGrps;
        groups.erase(groups.begin() + m_index);
        const bool written = WriteGroups();
        // The write may have ended the dialog because another process changed the file; then
        // nothing more is shown.
        if (!IsRunning()) {
            return;
        }
        // After the erase m_index already points to the following group. Only when the last one
        // was removed does it step back: of three groups, deleting index 2 leaves two and selects
        // index 1.
        if (m_index == static_cast<int>(groups.size())) {
            --m_index;
        }
        FillNames();
        m_changed = !groups.empty() || !written;
        if (groups.empty()) {
            m_index = -1;
            m_name->setFocus();
        }
    }
    ShowGroup();
}

void PrefixGroupSetupDlg::EnterPrefixes() {
    if (!ButtonTakesFocus(kIdEnterPrefixes) || !HasGroups()) {
        return;
    }
    // The nested dialog gets a pointer to an element of the group vector, so no group may be
    // inserted or erased while it is open. Taking the focus first matters as well, since that can
    // change which group is current.
    PrefixesDlg prefixes(this, kPrefixesTemplate, &Current(), m_glmFile);
    if (prefixes.DoModal() == IDOK && prefixes.GetChanged() && WriteGroups()) {
        // WriteGroups stores the whole collection, so earlier changes still waiting in memory are
        // in the file now too.
        m_changed = false;
    }
}

void PrefixGroupSetupDlg::OnPartnerList() {
    PrefixListDlg list(this, kPrefixListTemplate, 0, "", "", m_glmFile);
    if (list.DoModal() == IDOK) {
        // The choice only fills the box; SaveGroup checks it and stores it in the group.
        SetDlgItemText(kIdPartner, list.GetValue());
    }
}

void PrefixGroupSetupDlg::OnPartnerKillFocus(int newFocusId) {
    // The List button is let through so the user can look up a partner while the box is empty or
    // holds an unknown number.
    if (m_inMessage || newFocusId == IDCANCEL || newFocusId == kIdPartnerList || !HasGroups() ||
        !IsRunning()) {
        return;
    }
    // An empty box counts as 0 and is looked up like any other number.
    const long partner = PartnerInBox();
    m_focusRefused = !PartnerExists(partner);
    if (m_focusRefused) {
        m_partner->setFocus();
        Message(platform::format("Partner %d not found.  Enter a valid partner.", static_cast<int>(partner)),
                MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (partner != Current().GetSinglePartner()) {
        Current().SetSinglePartner(static_cast<std::int32_t>(partner));
        m_changed = true;
    }
}

void PrefixGroupSetupDlg::OnOK() {
    if (!ButtonTakesFocus(IDOK)) {
        return;
    }
    // Without a current group there is nothing to save and the dialog simply closes. If SaveGroup
    // refuses, it stays open with its input.
    if (m_index < 0 || SaveGroup()) {
        if (IsRunning()) {
            EndDialog(IDOK);
        }
    }
}

void PrefixGroupSetupDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        kvDialog::keyPressEvent(event);
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) == 0) {
        // Plain Enter acts like Tab instead of pressing OK. Moving the focus also runs the
        // focus-loss handler of the box being left, so the input is settled on the way.
        focusNextChild();
        event->accept();
        return;
    }
    // Ctrl+Enter is the dialog's Enter: the default button (QDialog answers only an Enter without
    // modifiers).
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ControlModifier, event->text());
    kvDialog::keyPressEvent(&plain);
    // The base class worked on a copy, so its verdict is carried back to the real event; an
    // ignored event can then go on to the parent widget.
    event->setAccepted(plain.isAccepted());
}
