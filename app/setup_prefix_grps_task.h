#pragma once

#include "app/zv_task.h"

// Tools > Prefix Groups (command 7010) and the word "CreatePrefixGroups": run from the menu it opens
// the GL master file and runs the Set Up Prefix Groups dialog over the main window; the batch form
// replaces the company's prefix-groups file with one holding the example group "Example - All
// Prefixes".
class SetupPrefixGrpsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 7010;

    explicit SetupPrefixGrpsTask(bool batch);
    bool IsBatch() const { return m_batch; }
    // Offered only in a company with prefixes.
    bool IsEnabled() const override;

protected:
    void Execute() override;

private:
    bool m_batch;
};
