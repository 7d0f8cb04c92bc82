#include "app/file_commands.h"

#include <string>

#include "app/design_windows.h"
#include "platform/core/command_log.h"

namespace {

// The design file commands' work is not built yet: a task says so in its log and ends as not done;
// an action says so in its log.
void logNotBuilt(const kvCommand& command) {
    x_log(command.ID(), command.Name() + " is not built yet: it comes with the design file commands.");
}

void endNotBuilt(kvTask& task) {
    logNotBuilt(task);
    task.SetStatus(kvTaskStatusEnded);
    task.End(0);
}

} // namespace

FileNew::FileNew() : ZVTask("New Design File", 12, kId, 1010) {}

void FileNew::Execute() {
    // Seam: the new design's window.
    endNotBuilt(*this);
}

FileOpen::FileOpen() : ZVTask("Open Design File", 12, kId, 1020) {}

void FileOpen::Execute() {
    // Seam: the design chooser and the design's window.
    endNotBuilt(*this);
}

FileClose::FileClose() : ZVAction("Close Design File", kId, 0, 0) {}

bool FileClose::IsEnabled() const {
    return is_design_frame_active();
}

void FileClose::Invoke() {
    if (!is_design_frame_active()) {
        return;
    }
    // Seam: closing the active design.
    logNotBuilt(*this);
}

FileSave::FileSave() : ZVAction("Save", kId, 1040, 1) {}

bool FileSave::IsEnabled() const {
    return is_design_frame_active();
}

void FileSave::Invoke() {
    if (!is_design_frame_active()) {
        return;
    }
    // Seam: saving the active design.
    logNotBuilt(*this);
}

FileSaveAs::FileSaveAs() : ZVAction("Save As", kId, 0, 0) {}

bool FileSaveAs::IsEnabled() const {
    return is_design_frame_active();
}

void FileSaveAs::Invoke() {
    if (!is_design_frame_active()) {
        return;
    }
    // Seam: saving the active design under a new name.
    logNotBuilt(*this);
}

FileDeleteDesignTask::FileDeleteDesignTask() : ZVTask("Delete Design File", 4, kId, 0) {}

void FileDeleteDesignTask::Execute() {
    // Seam: the chooser of the design to delete.
    endNotBuilt(*this);
}

bool FileOpenFolderTask::IsEnabled() const {
    return kvOpenFolderTask::IsEnabled() && !is_design_frame_active();
}

bool FileNewFolderTask::IsEnabled() const {
    return kvNewFolderTask::IsEnabled() && !is_design_frame_active();
}
