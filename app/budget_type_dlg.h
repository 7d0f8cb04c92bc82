#pragma once

#include <string>

#include "platform/ui/kv_dialog.h"

class QListWidget;
class QPushButton;

// "Select Budget Type" (1260): the descriptions of the budget types the company defines, in type
// order, from which the user picks one.
class BudgetTypeDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdList = 1010,
        kIdHelp = 9,
    };
    static constexpr unsigned kTemplateId = 1260;

    explicit BudgetTypeDlg(QWidget* parent);

    // After OK: the chosen budget type's description; empty until then.
    const std::string& GetChoice() const { return m_choice; }
    QListWidget* List() const { return m_list; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    QListWidget* m_list;
    QPushButton* m_ok;
    std::string m_choice;
};
