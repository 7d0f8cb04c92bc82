#include "app/file_settings_task.h"

#include "app/zv_settings_dlg.h"
#include "model/zv_exception.h"
#include "platform/core/kv_main_app.h"
#include "platform/core/message_box.h"
#include "platform/ui/kv_app_frame.h"

FileSettingsTask::FileSettingsTask() : ZVTask("ZV Settings", 4, kId, 187) {
    SetDescription("Determines Corvalo settings for this folder");
}

void FileSettingsTask::Execute() {
    ZVSettingsDialog dialog(KVGetApp()->MainWindow(), ZVSettingsDialog::kTemplateId, this);
    // The settings are read before the dialog runs: a failure leaves no dialog shown and no
    // exception inside the dialog's event loop.
    try {
        dialog.LoadSettings();
    } catch (const ZVException& failure) {
        failure.LogMessage(ID());
        AfxMessageBox(failure.why(), MB_OK);
        End(kvTaskStatusEnded);
        return;
    }
    dialog.DoModal();
    End(0);
}
