#include "engine/print_statements.h"

// The hub job of a run: its title and printer set-up, the print procedure and the clean-up. Until
// the print procedure exists this hands the run straight to the clean-up, so that the run still
// ends exactly once, as it will after the hub job.
void run_print_hub(kvTask* task, std::unique_ptr<GeneralPrintInfo> job, int reportOption) {
    auto context = std::make_unique<ZVPrintJobContext>();
    context->task = task;
    context->report_option = reportOption;
    context->job = std::move(job);
    zv_hub_cleanup(context.release());
}
