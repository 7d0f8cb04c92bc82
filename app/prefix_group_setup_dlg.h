#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/prefix_grp_collection.h"
#include "platform/ui/kv_dialog.h"

class EditFilter;
class GlmDataFile;
class QLabel;
class QLineEdit;
class kvBitmapButton;
class kvComboBox;
class kvHelp;
class kvListBox;

// The "Set Up Prefix Groups" dialog: 180 with the partner controls (when the GL has partners) or
// 1280 without them. The user chooses a group by name or types a new one, changes its description
// and type, its single partner, and (for a custom group) its rows in the Enter Prefixes dialog;
// every save of a changed group rewrites the whole prefix-groups file.
//
// A stored group whose type the Type list does not offer (a partner type without partners, a level
// beyond the account key's) is shown with its own type's text as one more entry at the end of the
// list, which keeps its type, so that moving past it changes nothing.
class PrefixGroupSetupDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdName = 1010,
        kIdDelete = 1020,
        kIdPrevious = 1030,
        kIdNext = 1040,
        kIdPartnerLabel = 1048,
        kIdPartner = 1049,
        kIdDescription = 1050,
        kIdPartnerList = 1055,
        kIdType = 1060,
        kIdEnterPrefixes = 1080,
        kIdNameLabel = 1100,
        kIdDescriptionLabel = 1110,
        kIdTypeLabel = 1120,
    };
    static constexpr unsigned kWithPartners = 180;
    static constexpr unsigned kWithoutPartners = 1280;
    static constexpr unsigned kHelpId = 1280;
    static constexpr std::size_t kMaxNameLength = 50;

    // `file` stays the caller's and must outlive the dialog.
    PrefixGroupSetupDlg(QWidget* parent, unsigned templateId, GlmDataFile* file);
    ~PrefixGroupSetupDlg() override;

    // Reads the prefix-groups file. No file (or no folder) gives no groups; a file that exists but
    // cannot be read is refused with a message (false), and the dialog must not open then: whatever
    // it saved would replace the stored groups. DoModal reads it when the caller did not.
    bool ReadGroups();

    bool OnInitDialog() override;
    void OnOK() override;

    // The Type list's entries of the account key's levels and the GL's partners, and the mapping
    // between a list position and a selection criterion.
    static std::vector<std::string> TypeEntries(int levels, bool partners);
    static short PositionToCriterion(int position, int levels);
    static int CriterionToPosition(short criterion, int levels);
    static bool IsOffered(short criterion, int levels, bool partners);

    // Stores the boxes in the current group and, when it changed, writes the file; false when a
    // check refused or the write failed (the user was told).
    bool SaveGroup();
    // The name combo box lost the focus to control `newFocusId`: settles the typed name.
    void SelectGroup(int newFocusId);
    void DeleteGroup();
    void EnterPrefixes();

    PrefixGrpCollection* Groups() const { return m_groups.get(); }
    // The index of the current group; -1 when there is none.
    int CurrentIndex() const { return m_index; }
    bool IsGroupChanged() const { return m_changed; }
    bool InPartnerMode() const { return m_partnerMode; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool HasGroups() const { return m_groups != nullptr && !m_groups->m_prefixGrps.empty(); }
    PrefixGrp& Current() { return m_groups->m_prefixGrps[static_cast<std::size_t>(m_index)]; }
    // Shows a box of the dialog; the focus-loss handlers do nothing while it is up.
    int Message(const std::string& text, unsigned style);
    void ShowGroup();
    void FillNames();
    void FillTypes();
    // The criterion the Type list's selection stands for.
    short SelectedCriterion() const;
    void EnablePartnerControls(bool enable);
    void OnTypeChange();
    void OnNameChosen();
    void OnMove(int step);
    void OnPartnerList();
    void OnPartnerKillFocus(int newFocusId);
    // The Partner box as a number; an empty box is 0.
    long PartnerInBox() const;
    bool PartnerExists(long partner) const;
    // Writes the collection; false when it was not written (the user was told; after a refusal
    // because another process wrote the file, the dialog ends).
    bool WriteGroups();
    // A button's handler starts here: false when the press of this click was refused by a focus-loss
    // handler; otherwise the button takes the focus (the box it leaves settles first) and answers
    // whether that was accepted and the dialog still runs.
    bool ButtonTakesFocus(int id);

    GlmDataFile* m_glmFile;
    std::unique_ptr<PrefixGrpCollection> m_groups;
    bool m_read = false;
    int m_index = -1;
    bool m_changed = false;
    bool m_inMessage = false;
    // Set when a focus-loss handler refused the box the focus left (and put the focus back): the
    // click whose press moved the focus then does nothing, so one refusal shows one box.
    bool m_focusRefused = false;
    bool m_partnerMode = false;
    std::string m_currentName;
    // The criterion of the extra Type entry while the shown group's type is not offered; -1 for none.
    short m_extraCriterion = -1;
    int m_levels = 0;
    std::unique_ptr<kvHelp> m_help;

    kvComboBox* m_name;
    QLineEdit* m_description;
    kvListBox* m_type;
    EditFilter* m_partner = nullptr;
    kvBitmapButton* m_previous;
    kvBitmapButton* m_next;
};
