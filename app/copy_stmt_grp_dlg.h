#pragma once

#include <string>

#include "platform/ui/kv_dialog.h"

// "Copy Statement Group" (1240): asks for the name of the copy. The caller reads the name after OK.
class CopyStmtGrpDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdName = 1010,
    };

    CopyStmtGrpDlg(QWidget* parent, unsigned templateId);

    const std::string& GetName() const { return m_name; }

    bool OnInitDialog() override;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    std::string m_name;
};
