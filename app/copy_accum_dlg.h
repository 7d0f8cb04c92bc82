#pragma once

#include <string>

#include "platform/ui/kv_dialog.h"

// "Copy Accumulator" (1080): asks for the name of a copy of the current accumulator. OK takes the
// name without the blanks at its ends and refuses an empty one.
class CopyAccumDlg : public kvDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 1080;
    enum ControlId : int {
        kIdName = 1010,
    };

    CopyAccumDlg(QWidget* parent, unsigned templateId);

    // After OK: the name of the copy.
    const std::string& NewName() const { return m_newName; }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    std::string m_newName;
};
