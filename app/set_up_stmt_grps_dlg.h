#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/stmt_grp_collection.h"
#include "platform/ui/kv_dialog.h"

class BFitListCtrl;
class StmtGrp;
class kvBitmapButton;
class kvComboBox;

// "Set Up Statement Groups" (1000): the statement groups of the company, one at a time. The combo box
// names the current group (choosing, or typing a name and leaving the box, selects a group or creates
// one after a question); below it the group's description and designs. The buttons edit the current
// group's options, designs and name, copy it and delete it; each takes the focus first, so a name
// typed into the combo box is settled before the button acts. Every change is written to the group's
// file at once; Enter does not close the dialog.
class SetUpStmtGrpsDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdPrevious = 6,
        kIdNext = 7,
        kIdGroup = 1000,
        kIdDescription = 1010,
        kIdDelete = 1020,
        kIdOptions = 1030,
        kIdEditGroup = 1040,
        kIdCopy = 1050,
        kIdClose = 1060,
        kIdDesigns = 1390,
    };
    // What Close (and closing the window) ends the dialog with.
    static constexpr int kClosed = 1;

    // The group names are listed here, once.
    SetUpStmtGrpsDlg(QWidget* parent, unsigned templateId);
    ~SetUpStmtGrpsDlg() override;

    const StmtGrpCollection& Collection() const { return m_collection; }
    // The group read for the current name; null when there is none.
    StmtGrp* CurrentGroup() const { return m_group.get(); }
    const std::string& CurrentName() const { return m_currentName; }
    kvComboBox* GroupCombo() const { return m_combo; }
    BFitListCtrl* DesignList() const { return m_list; }

    bool OnInitDialog() override;
    // Enter does not close the dialog.
    void OnOK() override {}
    // Closing the window, or Escape: as Close.
    void OnCancel() override;

    // Shows the group at the collection's index: the combo box's entries, the group read from its
    // file, its description and designs, the arrows.
    void Refresh();
    // Settles a name typed into the combo box when the focus left it for `newFocusId`: selects the
    // group of that name, or creates it after a question.
    void SelectGroup(int newFocusId);
    // Writes the current group under the combo box's text; the status of the write, told to the user
    // when it failed.
    short WriteGroup();
    void EditOptions();
    void EditGroup();
    // Renames the current group from `oldName` to `newName`: the group is written under the new name
    // first, and only then is the old file deleted, so a failure at either step keeps one copy.
    void RenameGroup(const std::string& oldName, const std::string& newName);
    void CopyGroup();
    void DeleteGroup();

protected:
    // Runs the "Statement Group Options" sheet on `group`; true when its OK changed an option.
    virtual bool RunOptionsSheet(StmtGrp& group);

private:
    void LayOut(QWidget* groupLabel, QWidget* descriptionLabel);
    void OnSelChangeGroup();
    void OnPrevious();
    void OnNext();
    void FillDesignList();
    short WriteGroupAs(const std::string& name);
    // Whether the buttons may act: groups exist, one is current and the combo box names it.
    bool CanActOnGroup() const;
    // The collection's index of `name`: the exact name, else the first equal ignoring case.
    std::optional<short> IndexOf(const std::string& name) const;
    void PointAt(const std::string& name);
    // Deletes the file of group `name` in the groups folder; the path it was given (or the name when
    // it refuses the name), and whether the file is gone.
    struct Deletion {
        std::string file;
        bool deleted = false;
    };
    static Deletion DeleteGroupFile(const std::string& name);
    std::string ComboText() const;

    StmtGrpCollection m_collection;
    std::unique_ptr<StmtGrp> m_group;
    std::string m_currentName;
    bool m_busy = false;
    kvComboBox* m_combo;
    BFitListCtrl* m_list;
    kvBitmapButton* m_previous;
    kvBitmapButton* m_next;
};
