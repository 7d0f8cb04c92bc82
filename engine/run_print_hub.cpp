/*
 * Runs a job of statements through the platform's report hub. The run names give the title and, by
 * reading the stored designs, the paper orientation; the job then moves into a heap context that
 * travels with the print and clean-up callbacks. Title and orientation must be worked out before
 * that move, since the job pointer is empty afterwards.
 */
#include "engine/print_statements.h"

#include "model/io_stmt_des.h"
#include "platform/core/kv_task.h"
#include "platform/print/printer.h"
#include "platform/print/report_hub.h"

namespace {

constexpr std::size_t kSetupTitleLength = 30;

// Cuts at the last dot only: "a.b.c" becomes "a.b", and a name without a dot comes back whole.
std::string without_extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string hub_title(const GeneralPrintInfo& job) {
    std::string title = "Statement ";
    if (!job.m_run_names.empty()) {
        if (is_statement_group_name(job.m_run_names.front())) {
            title += "group ";
        }
        title += without_extension(job.m_run_names.front());
    }
    return title;
}

} // namespace

// The first readable design that is not an entity comparison decides at once. Failing that, the
// first readable comparison design decides, and with no readable design the answer is false, hence
// portrait. Group names are skipped.
bool first_design_landscape(const GeneralPrintInfo& job) {
    bool found = false;
    bool landscape = false;
    for (const std::string& name : job.m_run_names) {
        if (is_statement_group_name(name)) {
            continue;
        }
        short status = 0;
        const std::unique_ptr<IOStmtDes> design =
            IOStmtDes::ReadStmtDes(without_extension(name), true, &status);
        if (!design) {
            continue;
        }
        if (!design->IsEntityCompStmt()) {
            return design->IsLandscape();
        }
        if (!found) {
            found = true;
            landscape = design->IsLandscape();
        }
    }
    return landscape;
}

void run_print_hub(kvTask* task, std::unique_ptr<GeneralPrintInfo> job, int reportOption) {
    const std::string title = hub_title(*job);
    _printer_setup setup;
    // The setup takes at most 30 characters: "Statement group " uses 16, leaving 14 for the name.
    // The hub definition gets the full title.
    setup.title = title.substr(0, kSetupTitleLength);
    setup.orientation = first_design_landscape(*job) ? kOrientationLandscape : kOrientationPortrait;

    auto context = std::make_unique<ZVPrintJobContext>();
    context->task = task;
    context->report_option = reportOption;
    context->job = std::move(job);

    xh_hub_def def;
    def.command_id = task != nullptr ? static_cast<short>(task->ID()) : short{0};
    def.title = title;
    def.printer_setup = &setup;
    def.print_proc = zv_hub_proc;
    def.cleanup_proc = zv_hub_cleanup;
    // The hub hands the context to the clean-up exactly once, which deletes it.
    def.context = context.release();
    xh_process_hub(&def);
    xw_refresh();
}
