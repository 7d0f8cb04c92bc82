#include "editor/header_footer_window.h"

HeaderFooterWindow::HeaderFooterWindow() = default;

void HeaderFooterWindow::InitFromParent(DesignFrame* frame, const std::string& title, bool isFooter,
                                        IOStmtDes::InstrList* list, DesignWindow* parent, GlmDataFile* glm) {
    SetFrame(frame);
    m_isFooter = isFooter;
    m_list = list;
    m_parent = parent;
    m_parentGlm = glm;
    SetTitle(title);
}
