#include "app/file_settings_task.h"

#include "platform/core/command_log.h"

FileSettingsTask::FileSettingsTask() : ZVTask("ZV Settings", 4, kId, 187) {
    SetDescription("Determines Corvalo settings for this folder");
}

void FileSettingsTask::Execute() {
    x_log(kId, "The ZV Settings command is not built yet; nothing was changed.");
    SetStatus(kvTaskStatusEnded);
    End(0);
}
