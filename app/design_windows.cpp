#include "app/design_windows.h"

DesignWindow* find_open_design_window(const std::string& /*name*/) {
    return nullptr;
}
