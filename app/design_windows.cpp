#include "app/design_windows.h"

#include <algorithm>
#include <vector>

#include "app/zv_app.h"
#include "editor/design_window.h"

DesignWindow* find_open_design_window(const std::string& /*name*/) {
    return nullptr;
}

bool any_open_design_modified() {
    const auto* app = dynamic_cast<const CZVApp*>(KVGetApp());
    if (app == nullptr) {
        return false;
    }
    const std::vector<DesignWindow*> windows = app->OpenDesignWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [](const DesignWindow* window) { return window->IsModified(); });
}
