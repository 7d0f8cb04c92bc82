#pragma once

#include <string>
#include <vector>

#include "engine/chooser_dlg.h"
#include "engine/stmt_des_collection.h"
#include "model/stmt_grp_collection.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

// The first chooser of a print run (dialog 2000, "Print Statement"): the user picks one statement
// design or one statement group of the company and a rollback of 0 to 25 periods. Reopened with
// the run's names it starts on the design or group the run printed last.
class DesignChooserDlg : public ChooserDlg {
    Q_OBJECT
public:
    enum Mode : int { kGroupMode = 0, kIndividualMode = 1 };

    enum ControlId : int {
        kIdNote = 1001,
        kIdGroupRadio = 1010,
        kIdIndividualRadio = 1020,
        kIdRollback = 1030,
        kIdPrompt = 1040,
        kIdModeBox = 1050,
        kIdRollbackLabel = 1060,
        kIdList = 2020,
    };
    static constexpr int kMaxRollback = 25;

    // Reads the company's designs and statement groups. `runNames` (the caller's, which must outlive
    // the dialog; may be null) are the names the run printed, each with its extension ".ZVD" or
    // ".ZVN"; the first one chooses the mode and the row first selected.
    DesignChooserDlg(QWidget* parent, unsigned dialogId, const std::vector<std::string>* runNames,
                     short rollback);

    // After OK: the chosen design or group ("" when no row was selected), the mode and the rollback.
    const std::string& GetChoice() const { return m_choice; }
    int GetMode() const { return m_mode; }
    short GetRollback() const { return static_cast<short>(m_rollback); }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    QWidget* MakeRightBand();
    void OnModeChange();
    void OnDblclkList();
    void Fill();
    void UpdateSecurityTexts();
    bool HasRunNames() const { return m_runNames != nullptr && !m_runNames->empty(); }

    int m_rollback;
    int m_mode = kGroupMode;
    StmtGrpCollection m_groups;
    StmtDesCollection m_designs;
    std::string m_choice;
    const std::vector<std::string>* m_runNames;
    QWidget* m_rightBand = nullptr;
    QRadioButton* m_groupRadio = nullptr;
    QRadioButton* m_individualRadio = nullptr;
    QComboBox* m_rollbackCombo = nullptr;
};
