#pragma once

#include <string>

// Sets the text of the main frame's status-bar pane with command id `paneId` (0 the message pane,
// 518 the line pane). Nothing happens when there is no main window, no status bar or no such pane.
void set_status_pane_text(unsigned short paneId, const std::string& text);
