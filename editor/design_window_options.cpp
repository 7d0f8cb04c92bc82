/*
 * Runs a modal options sheet on the statement design and, if that reports changes, invalidates
 * from the first line.
 */
#include "editor/design_opts_dlg.h"
#include "editor/design_view.h"
#include "editor/design_window.h"

void DesignWindow::DesignOptions() {
    IOStmtDes* design = GetStmtDes();
    if (design == nullptr) {
        return;
    }
    bool modified = false;
    DesignOptsDlg sheet(m_view, design, this, &modified);
    // Changes are reported through the flag, so DoModal's result is ignored.
    sheet.DoModal();
    if (modified) {
        SetModified();
        if (m_model) {
            InvalidateFrom(m_model->GetLines().begin());
        }
    }
}
