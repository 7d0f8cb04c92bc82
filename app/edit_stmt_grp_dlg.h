#pragma once

#include <string>
#include <vector>

#include "platform/ui/kv_dialog.h"

class BFitListCtrl;
class QLabel;
class StmtGrp;

// "Edit Statement Group" (1230): the group's name and description, and its designs in printing
// order, chosen from the designs of the designs folder. The last row of Designs in Group is always
// "<end>": added designs go before the selected row, so with "<end>" selected they are appended.
// The group changes only on OK; the name is handed back to the caller, which renames when it
// changed.
class EditStmtGrpDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdName = 1000,
        kIdDescription = 1010,
        kIdAdd = 1020,
        kIdRemove = 1030,
        kIdClearAll = 1040,
        kIdAvailable = 1400,
        kIdInGroup = 1410,
    };
    static constexpr const char* kEndRow = "<end>";

    // `group` stays the caller's.
    EditStmtGrpDlg(QWidget* parent, unsigned templateId, const std::string& name, StmtGrp* group);

    // After OK: the name, blanks removed at both ends.
    const std::string& GetName() const { return m_name; }
    BFitListCtrl* Available() const { return m_available; }
    BFitListCtrl* InGroup() const { return m_inGroup; }

    bool OnInitDialog() override;
    void OnOK() override;

    // Add ->: the selected rows of Available Designs, in their order, before the selected row of
    // Designs in Group.
    void OnAdd();
    // <- Remove: the selected row of Designs in Group, unless it is "<end>".
    void OnRemove();
    // Clear All: only "<end>" is left.
    void OnClearAll();

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    void AddRows(const std::vector<int>& rows);
    void RemoveFirstSelected();
    void OnDblclkAvailable();
    void OnDblclkInGroup();
    void LayOut(QLabel* nameLabel, QLabel* descLabel, QLabel* availLabel, QLabel* groupLabel);

    std::string m_name;
    std::string m_description;
    StmtGrp* m_group;
    BFitListCtrl* m_available;
    BFitListCtrl* m_inGroup;
};
