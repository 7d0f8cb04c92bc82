#pragma once

#include "app/zv_task.h"

// Tools > Accumulators (command 7030): runs Set Up Accumulators over the main window and ends.
// The program's command registration makes one of it.
class SetupAccumsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 7030;

    SetupAccumsTask();

protected:
    void Execute() override;
};
