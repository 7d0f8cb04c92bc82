#include "editor/design_frame.h"

#include <string>

#include "editor/design_window.h"
#include "platform/core/message_box.h"

DesignFrame::DesignFrame(QWidget* parent) : kvMDIChildFrame(parent) {}

void DesignFrame::InitFrame(DesignWindow* document, bool rulerVisible) {
    m_designWindow = document;
    m_rulerVisible = rulerVisible;
}

bool DesignFrame::QuerySaveChanges() {
    if (m_designWindow == nullptr || !m_designWindow->IsModified()) {
        return false;
    }
    std::string name = m_designWindow->GetDesignName();
    if (name.empty()) {
        name = GetWindowText();
        if (name.size() > 1 && name.back() == '*') {
            name.pop_back();
        }
    }
    const int answer =
        AfxMessageBox("Do you want to save changes to " + name + "?", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL) {
        return true;
    }
    // Yes saves the design through the design file commands, which are not built yet: nothing is
    // saved and the frame may close.
    return false;
}
