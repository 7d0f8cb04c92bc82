#pragma once

#include "app/zv_task.h"

// The set-up listings of File > Print: each hands its task to its listing, which ends it.

// File > Print > Statement Design (1104).
class FilePrintStatementDesignsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 1104;

    FilePrintStatementDesignsTask();

protected:
    void Execute() override;
};

// File > Print > Prefix Groups (1105): offered only in a company with prefixes.
class FilePrintPrefixGroupsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 1105;

    FilePrintPrefixGroupsTask();
    bool IsEnabled() const override;

protected:
    void Execute() override;
};

// File > Print > Statement Group (1106).
class FilePrintStatementGroupsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 1106;

    FilePrintStatementGroupsTask();

protected:
    void Execute() override;
};

// File > Print > Accumulators (1107).
class FilePrintAccumsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 1107;

    FilePrintAccumsTask();

protected:
    void Execute() override;
};
