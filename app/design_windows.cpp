#include "app/design_windows.h"

#include <algorithm>
#include <memory>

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
    return std::any_of(app->DesignWindows().begin(), app->DesignWindows().end(),
                       [](const std::unique_ptr<DesignWindow>& window) { return window->IsModified(); });
}
