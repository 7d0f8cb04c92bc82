#pragma once

#include "app/zv_task.h"

class kvMainApp;

// Tools > Statement Groups (command 7020): runs "Set Up Statement Groups" over the main window and
// ends with status 0 whatever the dialog did.
class SetupStmtGrpsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 7020;
    static constexpr unsigned kDialogTemplate = 1000;

    SetupStmtGrpsTask();

protected:
    void Execute() override;
};

// Makes the Tools > Statement Groups command, owned by `app`. The registration of the program's
// commands calls this in its place of the command order (its menu entry comes with the command
// table); nothing else makes the command.
SetupStmtGrpsTask* register_setup_stmt_grps_task(kvMainApp& app);
