#include "app/design_windows.h"

DesignWindow* find_open_design_window(const std::string& /*name*/) {
    return nullptr;
}

bool any_open_design_modified() {
    return false;
}
