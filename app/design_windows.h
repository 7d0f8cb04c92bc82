#pragma once

#include <string>

class DesignFrame;
class DesignWindow;

// Where the design commands find their window. All of these look at the application's main window
// and answer null or false when there is none (an unattended run).

// The main frame's current child frame when it is a design frame, else null; its window (a design
// window, or a header or footer window) is the one every design command acts on. The current child
// counts whether or not the application is the active one.
DesignFrame* active_design_frame();
// The window of the active design frame; null without one.
DesignWindow* active_design_window();
bool is_design_frame_active();
// Whether the active design frame shows a header window, a footer window, or either.
bool is_header_window_active();
bool is_footer_window_active();
bool is_header_or_footer_active();

// The frame of the open design `name` (names compare ignoring case); null when no design of that
// name is open. Every open design is looked at, whichever window is active and whether or not the
// application is the active one.
DesignFrame* find_open_design_window(const std::string& name);

// Whether an open design holds changes not saved yet; every open design is looked at.
bool any_open_design_modified();
