#pragma once

#include "app/zv_task.h"

// File > Print > Statement (command 1103): prints financial statements or groups of statements
// through the library's statement print run. Started in the background, the run replays the
// command's stored options.
class FilePrintStatementsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 1103;

    FilePrintStatementsTask();

protected:
    void Execute() override;
};
