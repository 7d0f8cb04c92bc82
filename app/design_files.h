#pragma once

#include <memory>
#include <string>

#include "platform/ui/file_choosers.h"

class DesignFrame;
class DesignWindow;

// Writing designs to their files, for File > Save, File > Save As and the close question of a design
// frame, and the pieces of File > Delete Design and of the listings' file chooser.
//
// Every save answers true when the design was written, false when nothing was written: no design
// frame, the chooser cancelled, a folder or name refused, or the write failed (the user was told).

// The file-control type, extension and description of design files.
inline constexpr const char* kDesignFileKind = "ZVD";
inline constexpr const char* kDesignFileDescription = "Statement design";

// File > Save: the design of the active design frame (see save_design_frame).
bool save_active_design();
// The design shown in `frame` (a header or footer frame: its parent design) written under its name,
// or through Save As when it has none yet (a new design). Without a frame: "Cannot save current
// window".
bool save_design_frame(DesignFrame* frame);

// File > Save As: the design of the active design frame (see save_design_frame_as).
bool save_design_as();
// The design shown in `frame` (or its parent) written under a name chosen in the designs folder,
// the current name offered. A file outside the designs folder is refused, and so is the name of
// another open design, or the design's own name in other letter case (it is open under that name).
bool save_design_frame_as(DesignFrame* frame);

// Writes `window`'s design as `name` under the wait cursor: on success the window is no longer
// modified (it takes the name and title); a failure is shown by its design-file message and the
// window stays modified.
bool write_design_file(const std::string& name, DesignFrame* frame, DesignWindow* window);

// The delete chooser's handler of its being shown: the folder box and the file-type box are
// disabled and the accept button reads "&Delete".
class DeleteOneEventHandler : public kvfdlgEventHandler {
public:
    int Handle(QFileDialog& dialog) override;
};

// The events of the delete chooser: DeleteOneEventHandler for the chooser being shown.
class DeleteOneExistingEventManager : public kvfdlgChooseExistingEventMgr {
public:
    DeleteOneExistingEventManager();
};

// Installs the chooser of the set-up listings: the restrictive chooser of one existing file.
void install_listing_file_chooser();
