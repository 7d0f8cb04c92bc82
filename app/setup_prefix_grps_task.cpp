/*
 * Does one of two jobs, chosen by m_batch at construction. The menu form opens the GL master file
 * read-only and shared, and hands it to a dialog that edits the groups. The batch form builds a
 * collection of one group in memory and writes it out without a dialog. Either way Execute reaches
 * End(0) exactly once, and a failed batch write is told apart by the earlier SetStatus call, not
 * by the argument of End.
 */
#include "app/setup_prefix_grps_task.h"

#include <iostream>
#include <memory>
#include <string>

#include "app/prefix_group_setup_dlg.h"
#include "gl/account_keys.h"
#include "gl/glm_data_file.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_app_frame.h"

namespace {

constexpr const char* kExampleGroup = "Example - All Prefixes";

} // namespace

SetupPrefixGrpsTask::SetupPrefixGrpsTask(bool batch)
    : ZVTask("Set Up Prefix Groups", 4, kId, 0), m_batch(batch) {}

bool SetupPrefixGrpsTask::IsEnabled() const {
    // The base test comes first, so the prefixes are counted only when the base class already
    // allows the command.
    return ZVTask::IsEnabled() && number_of_prefixes() != 0;
}

void SetupPrefixGrpsTask::Execute() {
    if (!m_batch) {
        auto glm =
            std::make_unique<GlmDataFile>(static_cast<short>(ID()), kvioFile::ReadOnly, kvioFile::Shared);
        if (glm->getConstructorStatus() != GlmDataFile::kOpened) {
            platform::messageBox("Could not open GL master file.", std::string(), MB_OK | MB_ICONINFORMATION);
        } else {
            // The dialog gets a raw pointer; `glm` keeps ownership and stays open until after the
            // modal run.
            PrefixGroupSetupDlg dialog(KVGetApp()->MainWindow(),
                                       partners_available(glm.get()) ? PrefixGroupSetupDlg::kWithPartners
                                                                     : PrefixGroupSetupDlg::kWithoutPartners,
                                       glm.get());
            // A prefix-groups file that exists but cannot be read opens no dialog (the user was told).
            if (dialog.ReadGroups()) {
                dialog.DoModal();
            }
        }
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
