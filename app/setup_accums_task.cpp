#include "app/setup_accums_task.h"

#include "app/setup_accum_dlg.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/ui/kv_app_frame.h"

SetupAccumsTask::SetupAccumsTask() : ZVTask("Set Up Accumulators", 4, kId, 0) {}

void SetupAccumsTask::Execute() {
    if (accum_range_account_checks() == nullptr) {
        // The range grid's account checks come with the design editor's range table.
        x_log(
            ID(),
            "Set Up Accumulators is not available yet: the account checks of its range grid are not built.");
        SetStatus(kvTaskStatusEnded);
        End(0);
        return;
    }
    // Whatever the dialog met (no GL master file, an unreadable accumulators file), the user has
    // been told, and the task itself is done.
    run_setup_accum_dialog(KVGetApp()->MainWindow(), 1070, ID());
    End(0);
}
