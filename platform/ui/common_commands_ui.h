#pragma once

#include "platform/core/common_commands.h"

class QLineEdit;

// The user interface's side of the framework's common commands: Exit closes the main frame through
// its close handler; Cascade and Tile arrange the MDI area's children; Cut, Copy and Paste work in
// the line edit that has the focus (an editable combo box's included); Print Setup runs its dialog;
// About tells the application's name and version. Every command acts on the application's main
// frame as it is at the moment; without one they are disabled.
class kvCommonCommandsUi : public platform::CommonCommandHandler {
public:
    bool IsEnabled(unsigned short id) const override;
    void Invoke(unsigned short id) override;

    // The line edit the edit commands work in: the focus widget of the application, or of the main
    // frame while the application is not the active one; null when that is no line edit.
    static QLineEdit* FocusedLineEdit();
    // The About box's text: the application's name, then "Version " and its version.
    static std::string AboutText();
};

namespace platform {

// What the interactive start sets up before the main frame runs: the Qt message boxes and file
// choosers, the common commands' handler, and the hub's output from the user's Print Setup.
void installInteractiveServices();

} // namespace platform
