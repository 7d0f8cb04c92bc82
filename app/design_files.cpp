/*
 * Saves designs and supplies the file choosers for deleting and for listings. Both save paths
 * first resolve the frame to the window that owns the design, then end in write_design_file, the
 * one place that writes and clears the modified flag. Save goes over to Save As when the design
 * has no name. Save As checks the folder and the name before anything is written, so a refusal
 * leaves both file and window as they were.
 */
#include "app/design_files.h"

#include "app/design_group_listings.h"
#include "app/design_windows.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "engine/handle_io_stmt_design_error.h"
#include "engine/valid_path.h"
#include "platform/core/file_names.h"
#include "platform/core/message_box.h"
#include "platform/ui/wait_cursor.h"

namespace {

// The window whose design a save writes: the frame's window, or the parent design of a header or
// footer window; null without one.
DesignWindow* window_to_save(const DesignFrame* frame) {
    DesignWindow* window = frame != nullptr ? frame->GetDesignWindow() : nullptr;
    // A header or footer is stored as part of its parent's design, so the parent is what gets
    // saved. A null window fails the cast and is returned as null, which callers must test.
    if (const auto* part = dynamic_cast<const HeaderFooterWindow*>(window)) {
        return part->GetParentWindow();
    }
    return window;
}

// The constant false lets a save report the problem and its own failure in one return statement.
bool cannot_save() {
    AfxMessageBox("Cannot save current window", MB_OK | MB_ICONINFORMATION);
    return false;
}

} // namespace

bool save_active_design() {
    return save_design_frame(active_design_frame());
}

bool save_design_frame(DesignFrame* frame) {
    DesignWindow* window = window_to_save(frame);
    if (window == nullptr) {
        return cannot_save();
    }
    if (window->GetDesignName().empty()) {
        return save_design_frame_as(frame);
    }
    return write_design_file(window->GetDesignName(), frame, window);
}

bool save_design_as() {
    return save_design_frame_as(active_design_frame());
}

bool save_design_frame_as(DesignFrame* frame) {
    DesignWindow* window = window_to_save(frame);
    if (window == nullptr) {
        return cannot_save();
    }
    const std::string current = window->GetDesignName();
    // A design named Sales is offered as Sales.ZVD; a new design has no name to offer.
    const std::string initialName = current.empty() ? std::string() : current + "." + kDesignFileKind;
    bool notDataFolder = false;
    // The call also sets notDataFolder, which later selects the wording of the folder message.
    const std::string folder = valid_path(kDesignFileKind, notDataFolder);
    const zebRestrictiveFileChooseNew chooser(initialName, "Save As", kDesignFileKind,
                                              kDesignFileDescription);
    if (chooser.Status() != 0) {
        return false;
    }
    // The chooser may come back from another folder, so its path is compared with the expected one
    // before the name is used.
    if (!platform::sameFolder(chooser.PathOnly(), folder)) {
        AfxMessageBox(notDataFolder ? "The file must be saved in the directory specified in File Locations."
                                    : "The file must be saved in the current folder.",
                      MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The name carries no extension, as the message below adds it. Choosing exactly the current
    // name also finds this window among the open ones, but the comparison with current lets it
    // through as an ordinary save.
    const std::string name = chooser.FileName();
    // Open designs are found ignoring case, so the design's own name in other letter case is
    // refused as well: it would write over the file this window was read from under another name.
    if (find_open_design_window(name) != nullptr && name != current) {
        AfxMessageBox("Unable to overwrite the statement design file " + name + "." + kDesignFileKind +
                          " because the file is currently being edited.",
                      MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return write_design_file(name, frame, window);
}

bool write_design_file(const std::string& name, DesignFrame* /*frame*/, DesignWindow* window) {
    std::uint16_t status = 0;
    {
        // The inner block ends the wait cursor before an error message can open.
        const kvWaitCursor wait;
        status = window->WriteDesign(name);
    }
    if (status != 0) {
        handle_io_stmt_design_error(static_cast<short>(status), name);
        return false;
    }
    // Reached only after a successful write, so a failed save still counts as unsaved changes.
    window->SetModifiedFlag(false);
    return true;
}

int DeleteOneEventHandler::Handle(QFileDialog& dialog) {
    kvfdlgEnableControl(dialog, kvfdlgControlLookIn, false);
    kvfdlgEnableControl(dialog, kvfdlgControlFileType, false);
    kvfdlgSetControlText(dialog, kvfdlgControlAccept, "&Delete");
    return 1;
}

DeleteOneExistingEventManager::DeleteOneExistingEventManager() {
    // The manager takes ownership of the handler, which therefore lives as long as the manager
    // needs it.
    AddHandler(kvfdlgEventShown, std::make_unique<DeleteOneEventHandler>());
}

void install_listing_file_chooser() {
    // The lambda captures nothing, so it can stay installed without depending on the lifetime of
    // any object here.
    set_listing_file_chooser([](const std::string& title, const std::string& extension,
                                const std::string& kind, const std::string& initialName,
                                const std::string& folder) {
        const zebRestrictiveFileChooseOne chooser(title, extension, kind, initialName, folder);
        // The chooser ends with this call, so its results travel in a ListingFileChoice. The
        // status goes along untested, and judging it is left to the receiver.
        return ListingFileChoice{chooser.Status(), chooser.PathOnly(), chooser.FileName()};
    });
}
