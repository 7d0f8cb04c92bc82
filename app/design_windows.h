#pragma once

#include <string>

class DesignWindow;

// The design window that has the design `name` open (names compare ignoring case); null when none
// has. The program opens no design windows yet, so no design is ever open.
DesignWindow* find_open_design_window(const std::string& name);

// Whether an open design window holds changes not saved yet; false while no design is open (as in
// every unattended run, which has no main window).
bool any_open_design_modified();
