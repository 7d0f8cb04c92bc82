/*
 * Carries a print run through its steps and sees that each early exit ends it.
 * zv_print_statements_using_task owns the job record and gives it up by move, either to
 * run_print_hub or to end_print_task, which wraps it in a context and calls the hub's clean-up
 * itself. The master file must be open before fiscal state and record security are set up, and the
 * designs must be examined before prefix groups are asked for. The policy changer points into the
 * job's file, so it is undone before the job is handed on.
 */
#include "engine/print_statements.h"

#include "gl/fiscal_entity.h"
#include "gl/glm_data_file.h"
#include "gl/glm_data_file_policy_changer.h"
#include "gl/rls_cache_manager.h"
#include "model/accumulator_collection.h"
#include "model/zv_timer.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/kv_task.h"
#include "platform/core/message_box.h"
#include "platform/ledgcore_api.h"
#include "platform/print/report_hub.h"

namespace {

// The command ids the framework's report system runs statements under.
constexpr unsigned short kFirstReportCommand = 6000;
// Both ends of the range are included.
constexpr unsigned short kLastReportCommand = 6998;

// Record-security policies of the GL master file while the run is set up.
constexpr RLS_AUTH_POLICY kSetUpPolicyChecked = 2;
constexpr RLS_AUTH_POLICY kSetUpPolicyOpen = 0;
constexpr RLS_CACHE_LEVEL kSetUpCacheLevel = 1;

constexpr unsigned short kCompanyFiscalLevel = 1;

// Puts the GL master file's record-security policy back, before the job record (and the file in it)
// can go.
void restore_policy(std::unique_ptr<GlmDataFilePolicyChanger>& policy) {
    // The pointer is emptied as well, so a second call does nothing.
    if (policy) {
        policy->RestoreToOriginalPolicy();
        policy.reset();
    }
}

// False, with the message of the run's kind, when the accumulators file cannot be read.
bool accumulators_readable(unsigned short commandId) {
    // Constructing the collection is the test; its contents are dropped on return.
    const AccumulatorCollection accumulators;
    if (accumulators.GetConstructorStatus() == AccumulatorCollection::kAccumOk) {
        return true;
    }
    // A background run has nobody to answer a message box, so the text goes to the command's log.
    if (KVGetApp()->InBackground()) {
        x_log(commandId,
              std::string("Accumulator file cannot be read.\r") + "Make sure accumulators exist.\r");
    } else {
        AfxMessageBox(std::string("Accumulator file cannot be read.  Make ") + "sure accumulators exist.",
                      MB_ICONINFORMATION);
    }
    return false;
}

bool prefix_group_chosen(const GeneralPrintInfo& job) {
    return job.m_prefix_groups != nullptr && !job.m_prefix_groups->empty();
}

} // namespace

extern "C" void zv_print_statements(kvTask* task) {
    // Option 0 marks a run outside the report system, which makes the clean-up end the task rather
    // than a report.
    zv_print_statements_using_task(task, 0);
}

extern "C" void zv_rpt_print_statements(short commandId, int option) {
    const auto id = static_cast<unsigned short>(commandId);
    kvTask* task = nullptr;
    if (id >= kFirstReportCommand && id <= kLastReportCommand) {
        task = KVGetApp()->FindTask(id);
    }
    if (task != nullptr && task->ID() == id) {
        zv_print_statements_using_task(task, option);
        return;
    }
    AfxMessageBox("Unable to initiate the printing of a financial statement", MB_ICONEXCLAMATION);
    // No job or context exists yet, so the report is ended here directly instead of through the
    // clean-up.
    xrpt_term_report(commandId, static_cast<short>(option));
}

void zv_hub_cleanup(void* context) {
    // Takes back the ownership that was released into the raw pointer. A null context skips the
    // ending of task or report and leaves just the record-security part.
    std::unique_ptr<ZVPrintJobContext> run(static_cast<ZVPrintJobContext*>(context));
    if (run != nullptr && run->task != nullptr) {
        if (run->report_option != 0) {
            xrpt_term_report(static_cast<short>(run->task->ID()), static_cast<short>(run->report_option));
        } else {
            run->task->End(0);
        }
    }
    // Destroys the job and its master file now rather than at the end of the function, so that
    // they are gone before record security is shut down.
    run.reset();
    // Also reached by runs that ended before Initialize was called, such as one whose master file
    // did not open.
    if (RLSCacheManager* manager = GetCacheManager()) {
        manager->Uninitialize();
    }
}

void end_print_task(kvTask* task, std::unique_ptr<GeneralPrintInfo> job, int reportOption, bool cancelled) {
    // The status has to be set first, because the clean-up below ends the task or its report.
    if (task != nullptr) {
        task->SetStatus(cancelled ? kvTaskStatusCancelled : kvTaskStatusEnded);
    }
    auto context = std::make_unique<ZVPrintJobContext>();
    context->task = task;
    context->report_option = reportOption;
    context->job = std::move(job);
    zv_hub_cleanup(context.release());
}

void load_fiscal_state(GeneralPrintInfo& job) {
    job.m_fiscal_level = 0;
    FiscalEntityPtr entity = make_fiscal_entity();
    if (!entity || !job.m_glm_file) {
        return;
    }
    const bool opened = entity->Open(static_cast<unsigned short>(job.m_glm_file->GetFileNumber()), "", 0);
    // The level is asked for even when Open failed, since the cases below need both. Opened at
    // level 1 takes the company's dates; opened at another level, or not opened at level 0, means
    // dates per prefix; not opened at another level leaves fiscal level 0 without dates.
    const unsigned short level = entity->GetLevel();
    if (opened && level == kCompanyFiscalLevel) {
        job.m_period_end_date = entity->GetPeriodEndDate();
        kvDate periodEnd;
        job.m_current_period = entity->GetPeriodOfDate(job.m_period_end_date, periodEnd);
        job.m_fiscal_year_date = entity->GetFiscalYearDate();
        job.m_thirteen_periods = entity->HasPeriod13() == 1;
        // Moved last, because the calls above still go through `entity`.
        job.m_fiscal_entity = std::move(entity);
    } else if (opened || level == 0) {
        // Fiscal dates come per prefix; the object goes with `entity`.
        job.m_fiscal_level = 1;
    }
}

// The job is taken by reference so that the caller keeps it on success. On failure it has been
// moved away and the task ended, so the caller can only return.
bool start_record_security(RLSCacheManager* manager, kvTask* task, std::unique_ptr<GeneralPrintInfo>& job,
                           int reportOption) {
    if (manager != nullptr && manager->Initialize(job->m_glm_file.get())) {
        return true;
    }
    // The id is copied before the run ends, so the log lines need not touch the task afterwards.
    const unsigned short id = task->ID();
    end_print_task(task, std::move(job), reportOption, false);
    x_log(id, "Can't create CacheManager in Print Statement...");
    x_log(id, "  Either you don't have enough memory in your");
    x_log(id, "  machine or existing memory may be dysfunctional.");
    return false;
}

void zv_print_statements_using_task(kvTask* task, int reportOption) {
    if (task == nullptr) {
        return;
    }
    const unsigned short id = task->ID();
    init_performance_timings(id);
    const ZVTimer timer("Outer zv_print_statements_using_task timer", true, true);

    auto job = std::make_unique<GeneralPrintInfo>();
    job->m_glm_file =
        std::make_unique<GlmDataFile>(static_cast<short>(id), kvioFile::ReadOnly, kvioFile::Shared);
    if (job->m_glm_file->getConstructorStatus() != GlmDataFile::kOpened) {
        // No box, as for any run that cannot start; the log lets an unattended run's failure be told.
        x_log(id, "The GL master file could not be opened; no statement was printed.");
        end_print_task(task, std::move(job), reportOption, false);
        return;
    }
    load_fiscal_state(*job);
    if (!start_record_security(GetCacheManager(), task, job, reportOption)) {
        return;
    }

    const kvApplication* app = KVGetApp();
    const bool background = app->InBackground();
    const MacroStatusType macro = app->MacroStatus();
    // The checked policy applies in the background or with no macro; a foreground macro, whether
    // recorded, changed or run, gets the open one.
    auto policy = std::make_unique<GlmDataFilePolicyChanger>(
        job->m_glm_file.get(), background || macro == kvMacroNone ? kSetUpPolicyChecked : kSetUpPolicyOpen,
        true, 0, kSetUpCacheLevel);
    // An unattended macro run replays the stored choices too: it shows no chooser, so without them
    // it could never print.
    const bool chooses = !background && macro != kvMacroRun;
    if (!chooses && !print_options_stored(id)) {
        // Nobody is there to choose, and nothing was chosen before.
        x_log(id, "No options are stored for this command; no statement was printed.");
        restore_policy(policy);
        end_print_task(task, std::move(job), reportOption, false);
        return;
    }
    // A macro change loads the stored choices although the user chooses anew: the choosers are
    // given them to start from.
    if (background || macro == kvMacroChange || macro == kvMacroRun) {
        load_stored_print_options(*job, id);
    }
    bool cancelled = false;
    if (chooses) {
        choose_statements(*job, cancelled);
        if (cancelled) {
            restore_policy(policy);
            end_print_task(task, std::move(job), reportOption, true);
            return;
        }
    }
    if (job->m_design_items.empty()) {
        // With a chooser, the user left the choice empty or was already told about the group in a
        // message box; an unattended run has just the log.
        if (!chooses) {
            x_log(id, "The stored options name no statement design; no statement was printed.");
        }
        restore_policy(policy);
        end_print_task(task, std::move(job), reportOption, false);
        return;
    }

    bool accumsNeeded = false;
    const bool prefixNeeded = examine_run_designs(job->m_design_items, *job, accumsNeeded);
    if (chooses) {
        if (prefixNeeded) {
            choose_prefix_groups(*job, cancelled);
        } else {
            // Replaces groups that a macro change may have loaded, as the designs now chosen need
            // none.
            job->m_prefix_groups = std::make_unique<std::vector<std::string>>();
        }
    }
    // Reading the designs and choosing the groups both fall under the set-up policy; it ends here
    // for each path that follows, the hub's included.
    restore_policy(policy);
    if (cancelled) {
        end_print_task(task, std::move(job), reportOption, true);
        return;
    }
    if (accumsNeeded && !accumulators_readable(id)) {
        end_print_task(task, std::move(job), reportOption, false);
        return;
    }
    // A needed group that is missing ends the run, unless the job says to go without one. An
    // unattended run was not asked, so its stored flag and group list decide.
    if (job->m_no_prefix_group || !prefixNeeded || prefix_group_chosen(*job)) {
        run_print_hub(task, std::move(job), reportOption);
    } else {
        end_print_task(task, std::move(job), reportOption, false);
    }
}
