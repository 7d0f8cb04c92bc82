#include "app/design_windows.h"

#include "app/zv_app.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "platform/core/text.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/kv_app_frame.h"

namespace {

const HeaderFooterWindow* activeHeaderFooter() {
    return dynamic_cast<const HeaderFooterWindow*>(active_design_window());
}

// Calls `visit` with the frame of each view of each open design, in the order the designs were
// opened, until it answers true; that frame, or null.
template <class Visit> DesignFrame* visitDesignFrames(Visit visit) {
    auto* app = dynamic_cast<CZVApp*>(KVGetApp());
    if (app == nullptr || app->MainWindow() == nullptr) {
        return nullptr;
    }
    // MFC tested for an active child here, which only meant that no design was open; Qt has no
    // current child while the application is inactive, so the documents are visited whenever any
    // exists.
    for (CDocument* document : app->DesignTemplate()->GetDocuments()) {
        for (CView* view : document->Views()) {
            auto* frame = qobject_cast<DesignFrame*>(view->GetParentFrame());
            if (frame != nullptr && frame->GetDesignWindow() != nullptr && visit(*frame->GetDesignWindow())) {
                return frame;
            }
        }
    }
    return nullptr;
}

} // namespace

DesignFrame* active_design_frame() {
    const kvApplication* app = KVGetApp();
    const kvAppFrame* main = app != nullptr ? app->MainWindow() : nullptr;
    return main != nullptr ? qobject_cast<DesignFrame*>(main->ActiveChild()) : nullptr;
}

DesignWindow* active_design_window() {
    const DesignFrame* frame = active_design_frame();
    return frame != nullptr ? frame->GetDesignWindow() : nullptr;
}

bool is_design_frame_active() {
    return active_design_frame() != nullptr;
}

bool is_header_window_active() {
    const HeaderFooterWindow* window = activeHeaderFooter();
    return window != nullptr && !window->IsFooter();
}

bool is_footer_window_active() {
    const HeaderFooterWindow* window = activeHeaderFooter();
    return window != nullptr && window->IsFooter();
}

bool is_header_or_footer_active() {
    return activeHeaderFooter() != nullptr;
}

DesignFrame* find_open_design_window(const std::string& name) {
    return visitDesignFrames(
        [&name](const DesignWindow& window) { return platform::equalsNoCase(window.GetDesignName(), name); });
}

bool any_open_design_modified() {
    return visitDesignFrames([](const DesignWindow& window) { return window.IsModified(); }) != nullptr;
}
