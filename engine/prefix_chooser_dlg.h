#pragma once

#include <string>
#include <vector>

#include "engine/chooser_dlg.h"

class PrefixGrpCollection;

// The second chooser of a print run (dialog 2010, "Select Prefix Group"): the user picks the prefix
// group the chosen statement or statement group prints with.
class PrefixChooserDlg : public ChooserDlg {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdNote = 1002,
        kIdPrompt = 1010,
        kIdList = 2030,
    };

    // `groups` and `chosen` stay the caller's and must outlive the dialog (either may be null).
    // `promptName` is the statement or group being printed, `groupMode` whether it is a group;
    // the first of `chosen` is the row first selected.
    PrefixChooserDlg(QWidget* parent, unsigned dialogId, const PrefixGrpCollection* groups,
                     std::string promptName, bool groupMode, const std::vector<std::string>* chosen);

    // After OK: the chosen prefix group ("" when no row was selected).
    const std::string& GetChoice() const { return m_choice; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnDblclkList();
    // The list's key-down notification: nothing to do, and the list goes on with the key.
    int OnKeydownList(int key);

    const PrefixGrpCollection* m_groups;
    bool m_groupMode;
    std::string m_promptName;
    const std::vector<std::string>* m_chosen;
    std::string m_choice;
};
