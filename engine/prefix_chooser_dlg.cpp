/*
 * Lets the user pick one prefix group from a list and keeps its name for GetChoice. The
 * constructor sets provisional texts and connects the list's signals; OnInitDialog then writes the
 * real prompt and fills the list from the caller's collection. A choice is taken either from the
 * selected row on OK or straight from a double-click.
 */
#include "engine/prefix_chooser_dlg.h"

#include <QLabel>

#include "engine/bfit_list_ctrl.h"
#include "model/prefix_grp_collection.h"

namespace {

constexpr int kWidthUnits = 386;
constexpr int kHeightUnits = 206;
const char* const kCaption = "Select Prefix Group";

} // namespace

PrefixChooserDlg::PrefixChooserDlg(QWidget* parent, unsigned dialogId, const PrefixGrpCollection* groups,
                                   std::string promptName, bool groupMode,
                                   const std::vector<std::string>* chosen)
    : ChooserDlg(dialogId, parent, kWidthUnits, kHeightUnits, kIdList, kIdPrompt, kIdNote,
                 "PrintStatements Prefix Chooser"),
      m_groups(groups), m_groupMode(groupMode), m_promptName(std::move(promptName)), m_chosen(chosen) {
    SetWindowText(kCaption);
    // This prompt is provisional: OnInitDialog replaces it once the mode and the name are worked
    // into the text.
    SetDlgItemText(kIdPrompt, "&Select the prefix group to be used while printing statement group xxx:");
    SetDlgItemText(kIdNote, "If you do not have security rights to parts of the prefix group you choose, "
                            "statements associated with that prefix group will not print.");
    connect(List(), &BFitListCtrl::listDoubleClicked, this, [this] { OnDblclkList(); });
    connect(List(), &BFitListCtrl::keyDownNotified, this, [this](int key) { OnKeydownList(key); });
}

bool PrefixChooserDlg::OnInitDialog() {
    std::vector<std::pair<std::string, std::string>> rows;
    if (m_groups != nullptr) {
        for (const PrefixGrp& group : m_groups->m_prefixGrps) {
            rows.emplace_back(group.GetPrefixGrpName(), group.GetPrefixGrpDesc());
        }
    }
    std::string prompt = "&Select the prefix group to be used while printing statement";
    if (m_groupMode) {
        prompt += " group";
    }
    if (!m_promptName.empty()) {
        prompt += " " + m_promptName;
    }
    SetDlgItemText(kIdPrompt, prompt + ":");
    // The note about security rights matters just when record security is active, so otherwise it
    // is hidden and the plain caption stays.
    if (RecordSecurityActive()) {
        SetWindowText(std::string(kCaption) + " (Record security active)");
    } else {
        Note()->setVisible(false);
    }
    ChooserDlg::OnInitDialog();
    LayOut(nullptr, 0);
    SetUpColumns();
    FillList(rows);
    // The rows must be in the list before one can be selected by name, so this follows FillList.
    if (m_chosen != nullptr && !m_chosen->empty()) {
        SelectRowNamed(m_chosen->front());
    }
    CenterWindow();
    SetModified(false);
    return true;
}

void PrefixChooserDlg::OnOK() {
    const int row = List()->SelectedRow();
    // With no row selected m_choice keeps its earlier value, which is empty at first.
    if (row >= 0) {
        m_choice = List()->RowName(row);
    }
    SaveColumnWidths();
    ChooserDlg::OnOK();
}

void PrefixChooserDlg::OnDblclkList() {
    // The double-clicked text is the choice. The base OnOK is called because this class's own OnOK
    // would set m_choice again from the selected row.
    m_choice = List()->GetDblClkText();
    ChooserDlg::OnOK();
}

int PrefixChooserDlg::OnKeydownList(int /*key*/) {
    return 0;
}
