#pragma once

#include "app/zv_task.h"

// File > Company Settings > ZV Settings: the program's settings for the open folder. It exists while
// record security is active for the folder.
class FileSettingsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 1160;

    FileSettingsTask();

protected:
    // The folder settings dialog is not built yet: the task ends as not done and logs why.
    void Execute() override;
};
