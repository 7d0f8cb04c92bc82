#pragma once

#include <string>

class DesignWindow;

// The design window that has the design `name` open (names compare ignoring case); null when none
// has. The program opens no design windows yet, so no design is ever open.
DesignWindow* find_open_design_window(const std::string& name);

// Whether a design window of the program holds changes not saved yet; every window is looked at,
// whether or not it is the active one.
bool any_open_design_modified();
