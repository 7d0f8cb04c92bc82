/*
 * Walks from application to frame to status bar, giving up at the first null, then sets the text
 * of a known pane.
 */
#include "app/status_pane.h"

#include "platform/core/app_context.h"
#include "platform/ui/kv_app_frame.h"

void set_status_pane_text(unsigned short paneId, const std::string& text) {
    const kvApplication* app = KVGetApp();
    kvAppFrame* frame = app ? app->MainWindow() : nullptr;
    kvStatusBar* bar = frame ? frame->StatusBar() : nullptr;
    if (bar == nullptr || bar->CommandToIndex(paneId) < 0) {
        return;
    }
    bar->SetPaneText(paneId, text);
}
