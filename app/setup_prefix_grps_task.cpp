#include "app/setup_prefix_grps_task.h"

#include <iostream>
#include <string>

#include "model/prefix_grp_collection.h"
#include "platform/core/command_log.h"
#include "platform/core/text.h"

namespace {

constexpr const char* kExampleGroup = "Example - All Prefixes";

} // namespace

SetupPrefixGrpsTask::SetupPrefixGrpsTask(bool batch)
    : ZVTask("Set Up Prefix Groups", 4, kId, 0), m_batch(batch) {}

void SetupPrefixGrpsTask::Execute() {
    if (!m_batch) {
        // Run from the menu the task opens the prefix-group set-up dialog, which is not part of the
        // program yet.
        x_log(ID(), "The prefix group set-up is not available yet.");
        SetStatus(kvTaskStatusEnded);
        End(0);
        return;
    }
    // A collection made in memory has no file of its own: the write replaces whatever file there is.
    PrefixGrpCollection groups;
    PrefixGrp example(kExampleGroup, kExampleGroup);
    example.SetConsolidationOpt(PrefixGrp::ConsolidateStatements);
    example.SetSelectionCriteria(PrefixGrp::SingleConsolidated);
    groups.m_prefixGrps.push_back(example);
    const short status = groups.WritePrefixGrpCollection("PREFIXES");
    if (status != PrefixGrpCollection::kPrefixOk) {
        const std::string text =
            platform::format("Unable to write out the prefix groups (status %d).", static_cast<int>(status));
        x_log(ID(), text);
        std::cerr << text << "\n";
        SetStatus(kvTaskStatusEnded);
    }
    End(0);
}
