#pragma once

#include "app/zv_task.h"

// File > Company Settings > ZV Settings: the program's settings for the open folder. It exists while
// record security is active for the folder.
class FileSettingsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 1160;

    FileSettingsTask();

protected:
    // Reads the folder's settings and runs the ZV Settings dialog over them; the task ends with 0,
    // or with 3 when the settings cannot be read (the why shown, the message in the command's log).
    void Execute() override;
};
