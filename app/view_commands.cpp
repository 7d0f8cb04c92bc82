/*
 * The header, footer and design commands look up the active design window when invoked and hand it
 * to the design operations, so none keeps a window pointer between calls. Enabling follows the
 * active window: header and footer are offered unless that same window is active, the way back
 * only from one of the two.
 */
#include "app/view_commands.h"

#include "app/design_operations.h"
#include "app/design_windows.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"

ViewHeader::ViewHeader(unsigned short id) : ZVAction("Header", id, 0, 0) {}

bool ViewHeader::IsEnabled() const {
    return is_design_frame_active() && !is_header_window_active();
}

void ViewHeader::Invoke() {
    if (DesignWindow* window = active_design_window(); window != nullptr) {
        design_operations().OpenHeader(*window);
    }
}

ViewFooter::ViewFooter(unsigned short id) : ZVAction("Footer", id, 0, 0) {}

bool ViewFooter::IsEnabled() const {
    return is_design_frame_active() && !is_footer_window_active();
}

void ViewFooter::Invoke() {
    if (DesignWindow* window = active_design_window(); window != nullptr) {
        design_operations().OpenFooter(*window);
    }
}

ViewDesign::ViewDesign(unsigned short id) : ZVAction("Design", id, 0, 0) {}

bool ViewDesign::IsEnabled() const {
    return is_header_or_footer_active();
}

void ViewDesign::Invoke() {
    // The cast gives null for a plain design window as for none.
    if (auto* window = dynamic_cast<HeaderFooterWindow*>(active_design_window()); window != nullptr) {
        design_operations().ShowDesign(*window);
    }
}

ViewRuler::ViewRuler(unsigned short id) : ZVAction("Ruler", id, 0, 0) {}

bool ViewRuler::IsEnabled() const {
    return is_header_or_footer_active();
}
