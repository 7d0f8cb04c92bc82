#pragma once

#include "platform/ui/kv_dialog.h"

// "Create Default Statements" (1310): whether the default statements of a company that keeps both
// bases are made for accrual accounts (0), cash accounts (1) or both (2, the default).
class CreateDefaultStmtsDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdPrompt = 1000,
        kIdGroup = 1001,
        kIdAccrual = 1010,
        kIdCash = 1020,
        kIdBoth = 1030,
        kIdHelp = 9,
    };
    static constexpr unsigned kTemplateId = 1310;
    enum Choice : int { kAccrual = 0, kCash = 1, kBoth = 2 };

    explicit CreateDefaultStmtsDlg(QWidget* parent);

    // The chosen basis, exchanged with the radio group; read it after OK.
    int m_choice = kBoth;

    bool OnInitDialog() override;

protected:
    void DoDataExchange(kvDataExchange& dx) override;
};
