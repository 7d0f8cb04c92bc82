#pragma once

#include "platform/ui/kv_dialog.h"

// "Total Percentage": the share, in percent, of a contribution to a total. OK puts the value
// entered / 100 into the caller's result; Cancel leaves the result as the caller set it.
class PercentDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int { kIdQuestion = 1010, kIdPercent = 1020 };
    static constexpr unsigned kTemplate = 1110;
    static constexpr double kMaxPercent = 99.99;

    // `result` is the caller's; `add` chooses the question (added to, or subtracted from, the total).
    PercentDlg(QWidget* parent, double* result, bool add);
    ~PercentDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;

    double m_percent = 0.0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    double* m_result; // not owned
    bool m_add;
};
