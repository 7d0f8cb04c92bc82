#pragma once

#include "platform/ui/kv_dialog.h"

class DesignWindow;
class IOPageBreakClass;
class PageInstr;

// "Page Break Options": whether the footer prints before the page breaks. OK stores the choice and
// marks the design modified only when it changed.
class PageBreakOptsDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int { kIdPrintFooter = 1000 };
    static constexpr unsigned kTemplate = 1160;

    PageBreakOptsDlg(QWidget* parent, DesignWindow* window, PageInstr* instr);
    ~PageBreakOptsDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;

    int m_check = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    DesignWindow* m_window;     // not owned
    IOPageBreakClass* m_record; // the line's record, not owned
};
