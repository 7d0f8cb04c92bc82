/*
 * Runs a modal dialog over the main window as a command task, and provides the function that adds
 * the task to the application.
 */
#include "app/setup_stmt_grps_task.h"

#include "app/set_up_stmt_grps_dlg.h"
#include "platform/core/kv_main_app.h"
#include "platform/ui/kv_app_frame.h"

SetupStmtGrpsTask::SetupStmtGrpsTask() : ZVTask("Set Up Statement Groups", 4, kId, 0) {}

void SetupStmtGrpsTask::Execute() {
    SetUpStmtGrpsDlg dialog(KVGetApp()->MainWindow(), kDialogTemplate);
    dialog.DoModal();
    End(0);
}

SetupStmtGrpsTask* register_setup_stmt_grps_task(kvMainApp& app) {
    return app.NewCommand<SetupStmtGrpsTask>();
}
