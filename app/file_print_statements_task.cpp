/*
 * Runs the statement print command by asking first when an open design has unsaved edits, then
 * handing this task to the print run.
 */
#include "app/file_print_statements_task.h"

#include "app/design_windows.h"
#include "engine/print_statements.h"
#include "platform/core/message_box.h"

FilePrintStatementsTask::FilePrintStatementsTask() : ZVTask("Print Statement", 7, kId, 0) {}

void FilePrintStatementsTask::Execute() {
    // The run prints the designs as they are on disk: edits not saved yet would be missing.
    if (any_open_design_modified()) {
        const int answer =
            AfxMessageBox(std::string("There is an open design that has been modified.") +
                              " If you print a modified design, you will first need to save it to disk" +
                              " so that your changes will be reflected in the printed statement." +
                              " Do you wish to continue?",
                          MB_YESNO | MB_ICONEXCLAMATION);
        if (answer == IDNO) {
            // Answering No sets the cancelled status before End closes the task, and the return
            // keeps the print run from starting.
            SetStatus(kvTaskStatusCancelled);
            End(0);
            return;
        }
    }
    zv_print_statements(this);
}
