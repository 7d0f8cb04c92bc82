/*
 * Carries out the File commands for designs. New, Open and Delete are tasks that do their work in
 * Execute and call End(0) on every path, also when the user backs out; Close, Save and Save As are
 * actions on the active design frame. Open and Delete go through the same steps: find the designs
 * folder, let the user choose, refuse a file from another folder, then look for an open window of
 * that name. Windows are opened by CZVApp::OpenDesignWindow, whose last argument is true for a new
 * design and false for an existing file.
 */
#include "app/file_commands.h"

#include <optional>
#include <string>

#include "app/design_files.h"
#include "app/design_windows.h"
#include "app/zv_app.h"
#include "editor/design_frame.h"
#include "engine/valid_path.h"
#include "platform/core/app_context.h"
#include "platform/core/file_names.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/file_choosers.h"

namespace {

// The folder messages of a design chosen outside the designs folder: `notDataFolder` tells whether
// the designs folder is one of its own or the data folder.
void refuse_folder(bool notDataFolder, unsigned icon) {
    AfxMessageBox(notDataFolder ? "The selected file must be in the directory specified in File Locations."
                                : "The selected file must be in the current folder.",
                  MB_OK | icon);
}

} // namespace

FileNew::FileNew() : ZVTask("New Design File", 12, kId, 1010) {}

void FileNew::Execute() {
    // The n-th new design of the process is "Statement n": the counter is never reset.
    ++m_counter;
    const std::string name = platform::format("Statement %d", m_counter);
    if (auto* app = dynamic_cast<CZVApp*>(KVGetApp())) {
        app->OpenDesignWindow(ID(), name, true);
    }
    End(0);
}

FileOpen::FileOpen() : ZVTask("Open Design File", 12, kId, 1020) {}

void FileOpen::Execute() {
    bool notDataFolder = false;
    // Also sets notDataFolder, which does nothing here but pick the wording of refuse_folder.
    const std::string folder = valid_path(kDesignFileKind, notDataFolder);
    const zebRestrictiveFileChooseOne chooser("Open Statement Design", kDesignFileKind,
                                              kDesignFileDescription);
    // Any status other than 0 ends the task without a message.
    if (chooser.Status() != 0) {
        End(0);
        return;
    }
    // From here on the design goes by its name, without the folder, so a file of the same name
    // from elsewhere has to be turned away first.
    if (!platform::sameFolder(chooser.PathOnly(), folder)) {
        refuse_folder(notDataFolder, MB_ICONINFORMATION);
        End(0);
        return;
    }
    const std::string name = chooser.FileName();
    if (DesignFrame* open = find_open_design_window(name)) {
        // One window per design: the open one comes to the front.
        open->MDIActivate();
    } else if (auto* app = dynamic_cast<CZVApp*>(KVGetApp())) {
        app->OpenDesignWindow(ID(), name, false);
    }
    End(0);
}

FileClose::FileClose() : ZVAction("Close Design File", kId, 0, 0) {}

bool FileClose::IsEnabled() const {
    return is_design_frame_active();
}

void FileClose::Invoke() {
    const kvApplication* app = KVGetApp();
    if (app == nullptr || app->MainWindow() == nullptr) {
        return;
    }
    DesignFrame* frame = active_design_frame();
    if (frame == nullptr) {
        AfxMessageBox("Could not close design window.", MB_OK);
        return;
    }
    // True means that the close is called off, so the frame stays open.
    if (frame->QuerySaveChanges()) {
        return;
    }
    // The question was asked: the frame goes without asking again.
    frame->DestroyWindow();
}

FileSave::FileSave() : ZVAction("Save", kId, 1040, 1) {}

bool FileSave::IsEnabled() const {
    return is_design_frame_active();
}

void FileSave::Invoke() {
    save_active_design();
}

FileSaveAs::FileSaveAs() : ZVAction("Save As", kId, 0, 0) {}

bool FileSaveAs::IsEnabled() const {
    return is_design_frame_active();
}

void FileSaveAs::Invoke() {
    save_design_as();
}

FileDeleteDesignTask::FileDeleteDesignTask() : ZVTask("Delete Design File", 4, kId, 0) {}

void FileDeleteDesignTask::Execute() {
    bool notDataFolder = false;
    const std::string folder = valid_path(kDesignFileKind, notDataFolder);
    // Declared ahead of the chooser that receives it, so it is destroyed after the chooser.
    const DeleteOneExistingEventManager events;
    const kvfdlgFileChooseOne chooser("Delete Statement Design", kDesignFileKind, kDesignFileDescription,
                                      std::string(), std::string(), events);
    if (chooser.Status() != 0) {
        End(0);
        return;
    }
    // Two forms of the choice: `design` is compared with the names of the open windows, `fileName`
    // goes into the messages and the path.
    const std::string design = chooser.FileName();
    const std::string fileName = chooser.NameOnly();
    constexpr unsigned kStyle = MB_OK | MB_ICONEXCLAMATION;
    if (!platform::sameFolder(chooser.PathOnly(), folder)) {
        refuse_folder(notDataFolder, MB_ICONEXCLAMATION);
    } else if (find_open_design_window(design) != nullptr) {
        AfxMessageBox(fileName +
                          " is currently being edited. The file needs to be closed before it can be deleted.",
                      kStyle);
    } else if (AfxMessageBox("Are you sure you want to delete the statement design file " + fileName + "?",
                             MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        const std::optional<std::string> path = platform::pathInFolder(chooser.PathOnly(), fileName);
        // A path that could not be formed counts as a failed deletion, like the 0 from
        // x_delete_file. The order matters: an empty `path` must not be dereferenced.
        if (!path || x_delete_file(*path) == 0) {
            AfxMessageBox("Unable to delete the statement design file " + fileName, kStyle);
        }
    }
    End(0);
}

bool FileOpenFolderTask::IsEnabled() const {
    // The framework's own condition still has to hold; an active design frame can only turn the
    // command off.
    return kvOpenFolderTask::IsEnabled() && !is_design_frame_active();
}

bool FileNewFolderTask::IsEnabled() const {
    return kvNewFolderTask::IsEnabled() && !is_design_frame_active();
}
