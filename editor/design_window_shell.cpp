// The document shell of a design window: its header and footer windows, its activation, the
// entity-comparison switch and the seams of the sheets and modes that come with their own issues.
#include <cstdint>
#include <string>

#include "app/zv_app.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor/instr.h"
#include "editor/text_instr.h"
#include "platform/core/app_context.h"
#include "platform/core/message_box.h"

namespace {

// Whether a window holds a column line or a text line with an accumulator field.
bool holds_prefixed_values(const DesignWindow* window) {
    if (window == nullptr || window->GetModel() == nullptr) {
        return false;
    }
    for (const std::unique_ptr<Instr>& line : window->GetModel()->GetLines()) {
        if (line->Kind() == Instr::kColumn) {
            return true;
        }
        const auto* text = dynamic_cast<const TextInstr*>(line.get());
        if (text != nullptr && text->HasAccumulatorField()) {
            return true;
        }
    }
    return false;
}

} // namespace

void DesignWindow::OpenHeader() {
    OpenHeaderFooter(false);
}

void DesignWindow::OpenFooter() {
    OpenHeaderFooter(true);
}

void DesignWindow::OpenHeaderFooter(bool footer) {
    HeaderFooterWindow* open = footer ? m_footerWindow : m_headerWindow;
    if (open != nullptr) {
        open->ActivateWindow();
        return;
    }
    auto* app = dynamic_cast<CZVApp*>(KVGetApp());
    IOStmtDes* design = GetStmtDes();
    if (app == nullptr || design == nullptr) {
        return;
    }
    // A design never saved has no name yet: its title stands in, without the modified mark.
    std::string name = m_designName;
    if (name.empty()) {
        name = GetTitle();
        if (name.size() > 1 && name.back() == '*') {
            name.pop_back();
        }
    }
    // The window makes itself known to this design as it opens; none is kept when it fails.
    app->OpenHeaderFooterWindow(name + (footer ? " -- Footer" : " -- Header"), !footer, this,
                                footer ? &design->m_footer : &design->m_header, m_glm.get());
}

void DesignWindow::ActivateWindow() {
    if (m_frame != nullptr) {
        m_frame->MDIActivate();
        m_frame->raise();
    }
    UpdateStatusLine();
}

void DesignWindow::ToggleEntityComparison() {
    IOStmtDes* design = GetStmtDes();
    if (design == nullptr) {
        return;
    }
    const std::uint16_t flag = design->GetEntityCompStmtFlag() == 0 ? 1 : 0;
    design->SetEntityCompStmtFlag(flag);
    for (HeaderFooterWindow* child : {m_headerWindow, m_footerWindow}) {
        if (child != nullptr && child->GetStmtDes() != nullptr) {
            child->GetStmtDes()->SetEntityCompStmtFlag(flag);
        }
    }
    SetModified();
    if (flag == 1 && (holds_prefixed_values(this) || holds_prefixed_values(m_headerWindow) ||
                      holds_prefixed_values(m_footerWindow))) {
        AfxMessageBox("Remember to assign a prefix group to all numeric columns and accumulator text fields.",
                      MB_OK);
    }
}

bool DesignWindow::IsKindAllowed(const Instr* /*line*/) const {
    return true;
}

void DesignWindow::AdoptHeaderFooterWindow(HeaderFooterWindow* window, bool footer) {
    (footer ? m_footerWindow : m_headerWindow) = window;
}

void DesignWindow::ForgetHeaderFooterWindow(const HeaderFooterWindow* window) {
    if (m_headerWindow == window) {
        m_headerWindow = nullptr;
    }
    if (m_footerWindow == window) {
        m_footerWindow = nullptr;
    }
}

void DesignWindow::CloseHeaderFooterWindows() {
    for (HeaderFooterWindow* child : {m_headerWindow, m_footerWindow}) {
        if (child == nullptr) {
            continue;
        }
        // The hand-back runs now, while this window's design record is still there; destroying the
        // frame then takes the child's view, and with it the child, at once.
        DesignFrame* frame = child->GetFrame();
        child->HandBack();
        if (frame != nullptr) {
            frame->DestroyWindow();
        }
    }
    m_headerWindow = nullptr;
    m_footerWindow = nullptr;
}
