/*
 * Prints a run of statement designs, from the hub's call down to the single instruction.
 * zv_hub_proc stores the run's options, narrows the choices by record security, computes the
 * accumulators and then walks the run names once for each statement prefix list. For each design,
 * print_run_statements reads the record, sets up the report and passes on to print_design_body,
 * which settles the scale and prints the instructions. Entity comparison designs wait for a pass
 * of their own after the others. The job carries the state between these steps, and one Report
 * serves all designs, so its settings are renewed for each.
 */
#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/accumulator_calculation.h"
#include "engine/print_statements.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "gl/glm_data_file_policy_changer.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_statement_design_cache.h"
#include "model/file_exists_in_data_folder.h"
#include "model/io_column_instr_class.h"
#include "model/io_image_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_total_instr_class.h"
#include "model/stmt_grp.h"
#include "model/zv_timer.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/kv_task.h"
#include "platform/core/text.h"
#include "platform/print/printer.h"
#include "platform/print/report_hub.h"
#include "platform/print/xpf_font.h"

namespace {

// The record-security policy of the GL master file while record security filters the run.
constexpr RLS_AUTH_POLICY kFilterPolicy = 2;
constexpr RLS_CACHE_LEVEL kFilterCacheLevel = 1;

const char* const kDesignExtension = ".ZVD";

// Cuts at the last dot alone, so "A.B.ZVD" gives "A.B"; a name without a dot comes back whole.
std::string without_extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Accepts both kinds of slash, so stored paths of either style reduce to the file name.
std::string without_folder(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_design_name(const std::string& name) {
    return platform::endsWithNoCase(name, kDesignExtension);
}

// Record security applies to the run: its manager exists and decided so when the run was set up.
RLSCacheManager* active_record_security() {
    RLSCacheManager* manager = GetCacheManager();
    return manager != nullptr && manager->GetRLSPreprocessingNecessary() ? manager : nullptr;
}

bool prefix_groups_chosen(const GeneralPrintInfo& job) {
    return job.m_prefix_groups != nullptr && !job.m_prefix_groups->empty();
}

bool any_design_exists(const GeneralPrintInfo& job) {
    return std::any_of(job.m_run_names.begin(), job.m_run_names.end(), [](const std::string& name) {
        return is_design_name(name) && file_exists_in_data_folder(name, "ZVD");
    });
}

// Keeps the choices the user made before record security filtered them, so that the run's caller
// sees them again afterwards; only the first time a run filters.
void save_choices(GeneralPrintInfo& job) {
    // A flag of its own is needed because a null list is a valid saved state: it means that the
    // user chose no prefix groups.
    if (!job.m_prefix_groups_saved) {
        job.m_saved_prefix_groups = job.m_prefix_groups != nullptr
                                        ? std::make_unique<std::vector<std::string>>(*job.m_prefix_groups)
                                        : nullptr;
        job.m_prefix_groups_saved = true;
    }
    if (!job.m_run_names_saved) {
        job.m_saved_run_names = std::make_unique<std::vector<std::string>>(job.m_run_names);
        job.m_run_names_saved = true;
    }
}

void restore_choices(GeneralPrintInfo& job) {
    // Restoring copies the saved lists and leaves the flags set, so a later save_choices on the
    // same job keeps the first choices.
    if (job.m_prefix_groups_saved) {
        job.m_prefix_groups = job.m_saved_prefix_groups != nullptr
                                  ? std::make_unique<std::vector<std::string>>(*job.m_saved_prefix_groups)
                                  : nullptr;
    }
    if (job.m_run_names_saved && job.m_saved_run_names != nullptr) {
        job.m_run_names = *job.m_saved_run_names;
    }
}

// Drops the statements and designs that record security withholds; `before` and `after` receive
// copies of the statements as the groups gave them and as they are left.
void filter_by_record_security(GeneralPrintInfo& job, RLSCacheManager& manager, StmtPrefixInfoList& before,
                               StmtPrefixInfoList& after) {
    // This copy has to be taken before reconciling, which works on the same list; the error page
    // later receives both states.
    build_statement_prefix_lists(&job.m_stmt_prefix_lists, &before);
    reconcile_designs_and_prefix_groups(job.m_prefix_groups.get(), &job.m_stmt_prefix_lists, job.m_run_names,
                                        job.m_design_items, &job.m_ec_groups);
    build_statement_prefix_lists(&job.m_stmt_prefix_lists, &after);
    // The design cache is rechecked before the designs are filtered, so that the filter does not
    // run ahead of it.
    if (RLSStatementDesignCacheManager* designs = manager.getStatementDesignCM()) {
        designs->RecheckAll();
    }
    filter_designs_by_security(job.m_run_names, job.m_design_items, &job.m_ec_groups);
}

void set_scaling(Report& report, bool on, float factor) {
    report.SetScale(on);
    report.SetScaleFactor(factor);
}

} // namespace

// Runs one print job for the hub. It returns 1 on each path: after printing, when nothing could be
// printed, and when the options were just stored for later.
int zv_hub_proc(_hub_job* hubJob) {
    auto* context = static_cast<ZVPrintJobContext*>(hubJob->context);
    const short printer = hubJob->printer;
    GeneralPrintInfo& job = *context->job;
    kvTask* task = context->task;
    const ZVTimer timer("zv_hub_proc() timer", true, false);

    const kvApplication* app = KVGetApp();
    const bool background = app->InBackground();
    const MacroStatusType macro = app->MacroStatus();
    // A background run skips this, as do calls without a task, which have no id to store under.
    // Storing comes before the early return below, since a job put off to the background or
    // recorded in a macro needs the options.
    if (!background && task != nullptr) {
        store_print_options(job, task->ID());
    }
    if ((task != nullptr && task->AllowBackground()) || macro == kvMacroRecord || macro == kvMacroChange) {
        return 1;
    }

    StmtPrefixInfoList before;
    StmtPrefixInfoList after;
    RLSCacheManager* security = active_record_security();
    {
        // Evaluating the groups and filtering happen inside this block, under the filter policy.
        // The policy is put back before the accumulators are computed and anything prints.
        GlmDataFilePolicyChanger policy(job.m_glm_file.get(), kFilterPolicy, true, 0, kFilterCacheLevel);
        // Only a foreground run outside macros evaluates the groups here; in the other cases the
        // lists already in the job are used.
        if (macro == kvMacroNone && !background && prefix_groups_chosen(job)) {
            job.m_stmt_prefix_lists = evaluate_prefix_groups(*job.m_prefix_groups, job.m_glm_file.get());
        }
        if (security != nullptr) {
            if (!background) {
                save_choices(job);
            }
            filter_by_record_security(job, *security, before, after);
        }
        policy.RestoreToOriginalPolicy();
    }

    // When no run names are left, there may still be an error page to print, and that needs a
    // report although no design exists.
    const bool errorPageOnly =
        job.m_run_names.empty() && security != nullptr && security->GetPrintErrorPage();
    if (any_design_exists(job) || errorPageOnly) {
        const bool landscape = (xp_get_preferences(printer) & kPrefLandscape) != 0;
        if (job.m_fiscal_level == 1) {
            job.m_prefix_dates =
                build_prefix_date_list(&job.m_stmt_prefix_lists, job.m_glm_file.get(), &job.m_ec_groups);
        }
        // The run's accumulator values, computed once before any statement prints.
        calculate_accumulators(&job);

        Report report(printer);
        report.SetFont(xpf_font_default(printer));
        // Shared by all passes: it becomes true once a design that is not an entity comparison is
        // reached, and tells the last pass whether the report was already begun.
        bool printed = false;
        if (!job.m_stmt_prefix_lists.empty() || !job.m_ec_groups.empty()) {
            const int n = static_cast<int>(job.m_stmt_prefix_lists.size());
            int i = 0;
            // Each prefix list gets a full walk over the run names. With three lists a design is
            // printed three times, and the background status counts them as copy 1 of 3 to 3 of 3.
            for (const auto& statement : job.m_stmt_prefix_lists) {
                print_run_statements(job, statement.get(), report, false, printed, task, n, ++i, landscape);
            }
            if (!job.m_ec_groups.empty()) {
                print_run_statements(job, nullptr, report, true, printed, task, 1, 1, landscape);
            }
        } else {
            // With neither prefix lists nor entity comparison groups, the designs print once
            // without prefix information.
            print_run_statements(job, nullptr, report, false, printed, task, 1, 1, landscape);
        }
        if (security != nullptr) {
            report.SetTask(task != nullptr ? task->ID() : 0);
            try {
                security->PrintErrorPage(&report, &job, &before, &after);
            } catch (const std::exception& e) {
                // The statements printed; a failing error page must not fail the run.
                x_log(task != nullptr ? task->ID() : 0,
                      std::string("The record-security error page could not be printed: ") + e.what());
            } catch (...) {
                x_log(task != nullptr ? task->ID() : 0,
                      "The record-security error page could not be printed.");
            }
        }
        report.TerminateReport();
    }

    // Matches the condition under which save_choices ran, so the caller gets the user's own
    // choices back and a background job keeps the filtered ones.
    if (security != nullptr && !background) {
        restore_choices(job);
    }
    return 1;
}

// Walks the run names once and prints the designs that belong to this pass: entity comparisons
// when ecPass is true, the others when it is false. `info` is null when the pass has no prefix
// list, and n and i serve the status text.
void print_run_statements(GeneralPrintInfo& job, const one_stmt_prefix_info* info, Report& report,
                          bool ecPass, bool& printed, kvTask* task, int n, int i, bool landscape) {
    const short printer = report.GetPrinterNum();
    std::unique_ptr<StmtGrp> group;
    // The names are copied: nothing that prints may change the list being walked.
    const std::vector<std::string> names = job.m_run_names;
    for (const std::string& name : names) {
        // A printer status other than 0 ends the walk before the next name; the same test stops a
        // design between its instructions.
        if (xp_status(printer) != 0) {
            break;
        }
        if (is_statement_group_name(name)) {
            group.reset();
            short status = 0;
            // A group's options hold for the designs listed after it, until the next group name.
            // If the group cannot be read, the pointer is null and those designs keep their own
            // options.
            group = StmtGrp::ReadStmtGrp(without_extension(name), &status);
            report.SetStatementGroupFlag(true);
            // The entity comparison pass does not begin the group's report again when an earlier
            // pass has printed under it.
            if (group != nullptr && !(ecPass && printed)) {
                report.InitReport(group->GetPrintHeaderOn1stPg() == 1, group->GetPrintFooterOn1stPg() == 1,
                                  group->GetRepeatColHdgs() == 1, true, group->GetStartingPageNum(),
                                  landscape);
            }
            continue;
        }
        short status = 0;
        std::unique_ptr<IOStmtDes> record = IOStmtDes::ReadStmtDes(without_extension(name), false, &status);
        if (record == nullptr) {
            x_log(task != nullptr ? task->ID() : 0,
                  platform::format("The statement design %s could not be read; it was not printed.",
                                   name.c_str()));
            continue;
        }
        const std::unique_ptr<StmtDes> design = IOStmtDes::CreateProcessObject(std::move(record));
        IOStmtDes* designRecord = design->GetDesign();
        // The design must be read and built before its kind is known, so each pass loads the
        // designs of the other kind too and skips them here.
        if (designRecord == nullptr || design->IsEntityComparisonStmt() != ecPass) {
            continue;
        }
        if (!ecPass) {
            printed = true;
        }
        // A design outside a group keeps this value. For one inside a group, OverrideOptions has
        // to be called before InitReport takes the options.
        bool restart = true;
        if (group != nullptr) {
            design->OverrideOptions(group.get(), restart);
        }
        report.InitReport(designRecord->GetPrintHeaderOn1stPg() == 1,
                          designRecord->GetPrintFooterOn1stPg() == 1, designRecord->GetRepeatColHdgs() == 1,
                          restart, designRecord->GetStartingPageNum(), designRecord->IsLandscape());
        report.SetFont(designRecord->m_defaultFont.GetFontNum());
        report.SetDesignInfo(design.get(), info, &job);
        // The job's group index must point to this design before its header, footer or body can
        // print.
        if (design->IsEntityComparisonStmt()) {
            set_ec_group_index(job, *design);
        }
        // A null result means the design has no header records, and then SetHeader is not called.
        // Records that all drop out still give an empty list, which is set.
        if (auto header = build_header_footer_objects(designRecord->m_header)) {
            report.SetHeader(std::move(header));
        }
        if (auto footer = build_header_footer_objects(designRecord->m_footer)) {
            report.SetFooter(std::move(footer));
        }
        print_design_body(*design, report, info, job, task, n, i);
        // The report lets go of the header and footer objects, which refer to the design's records,
        // before the design goes.
        report.TerminateReport();
    }
}

// Finds the job's entity comparison entry for the design by its bare name, ignoring case:
// "Data/Ratios.ZVD" matches an entry "ratios". The index is 0 when nothing matches, the same as
// for the first entry.
void set_ec_group_index(GeneralPrintInfo& job, const StmtDes& design) {
    job.m_current_ec_group = 0;
    const IOStmtDes* record = design.GetDesign();
    if (record == nullptr) {
        return;
    }
    // The folder goes first, so a dot in a folder name cannot be taken for the start of the
    // extension.
    const std::string name = without_extension(without_folder(record->GetFilename()));
    const auto found = std::find_if(job.m_ec_groups.begin(), job.m_ec_groups.end(), [&](const auto& entry) {
        return platform::equalsNoCase(entry->design_name, name);
    });
    if (found != job.m_ec_groups.end()) {
        job.m_current_ec_group = static_cast<std::int16_t>(std::distance(job.m_ec_groups.begin(), found));
    }
}

// Turns header or footer records into print objects in record order. Images and texts are kept,
// other kinds are dropped, and a blank counts only when another record follows it. The objects
// point to the records, which must outlive them.
std::unique_ptr<std::vector<std::unique_ptr<InstrClass>>>
build_header_footer_objects(const std::vector<std::unique_ptr<IOInstrClass>>& records) {
    if (records.empty()) {
        return nullptr;
    }
    auto objects = std::make_unique<std::vector<std::unique_ptr<InstrClass>>>();
    for (std::size_t k = 0; k < records.size(); ++k) {
        const unsigned short kind = records[k]->InstrType();
        // Of three records, a blank in the first or second place is kept, while one in the third
        // place is dropped.
        const bool prints = kind == ImageInstrType || kind == TextInstrType ||
                            (kind == BlankInstrType && k + 1 < records.size());
        if (!prints) {
            continue;
        }
        ProcessObjectPtr object = records[k]->CreateProcessObject();
        if (object != nullptr) {
            object->SetIOInstr(records[k].get());
            // Every print object is an InstrClass, whose destructor is virtual.
            objects->push_back(std::unique_ptr<InstrClass>(object.release()));
        }
    }
    return objects;
}

// Prepares the design, fixes the scale and then runs the instructions in order, each with the
// report as the one before left it.
void print_design_body(StmtDes& design, Report& report, const one_stmt_prefix_info* info,
                       const GeneralPrintInfo& job, kvTask* task, int n, int i) {
    design.PreprocessStatement();
    const IOStmtDes* record = design.GetDesign();
    if (record != nullptr && record->GetShrinkToFit() != 0) {
        if (apply_shrink_to_fit(design, report)) {
            // ScaleFont comes after apply_shrink_to_fit because the factor is set on the report
            // there.
            report.SetFont(report.ScaleFont(report.GetFont()));
        }
    } else {
        // The report is shared, so a scale left over from an earlier design must be switched off.
        set_scaling(report, false, 1.0f);
    }
    std::string status = record != nullptr ? without_folder(record->GetFilename()) : std::string();
    if (n > 1) {
        status += platform::format(" copy %d of %d", i, n);
    }

    auto& body = design.GetInstructions();
    const auto count = static_cast<int>(body.size());
    for (int k = 1; k <= count; ++k) {
        if (xp_status(report.GetPrinterNum()) != 0) {
            break;
        }
        if (task != nullptr) {
            // Whole percentages, rounded down: the third of eight instructions reports 37. An
            // empty body never enters the loop, so there is no division by zero.
            task->UpdateBackgroundStatus(k * 100 / count, status);
        }
        // The design counts instructions from 0 while the loop counts from 1. The position is set
        // before Print, which receives the design.
        design.SetCurrentInstruction(k - 1);
        if (k < count) {
            body[static_cast<std::size_t>(k - 1)]->Print(&design, info, &job, &report);
        }
    }
}

// Finds the widest instruction of the body and, if it is wider than the page, scales the report
// down to fit. It returns true just in that case; otherwise it switches scaling off, so the
// report's scale is set on both paths.
bool apply_shrink_to_fit(const StmtDes& design, Report& report) {
    long needed = 0;
    long lastColumnEnd = 0;
    if (const IOStmtDes* record = design.GetDesign()) {
        for (const auto& instr : record->m_body) {
            long width = 0;
            switch (instr->InstrType()) {
            case ColumnInstrType: {
                const auto* columns = dynamic_cast<const IOColumnInstrClass*>(instr.get());
                if (columns == nullptr || columns->m_columnDefs.empty()) {
                    continue;
                }
                const IOColumnDefClass& last = *columns->m_columnDefs.back();
                // The last column definition sets the right edge: starting at 5000 with a width of
                // 1000, it ends at 6000. The value is kept for the totals that follow.
                lastColumnEnd = static_cast<long>(last.GetStartingPos()) + last.GetWidth();
                width = lastColumnEnd;
                break;
            }
            case TotalInstrType: {
                const auto* total = dynamic_cast<const IOTotalInstrClass*>(instr.get());
                if (total == nullptr) {
                    continue;
                }
                // A total is measured from the end of the latest columns before it: an offset of
                // 500 after columns ending at 6000 needs 6500. Before any columns, the offset
                // alone counts.
                width = static_cast<long>(total->GetTotalOffset()) + lastColumnEnd;
                break;
            }
            case ImageInstrType: {
                const auto* picture = dynamic_cast<const IOImageInstrClass*>(instr.get());
                if (picture == nullptr) {
                    continue;
                }
                const IOImageInstrClass& image = *picture;
                const long pictureWidth = image.GetSize().cx;
                switch (image.GetJust()) {
                case ImageLeft:
                case ImageCenter:
                case ImageRight:
                    width = pictureWidth;
                    break;
                case ImageCenteredAtPosition:
                    // Half the picture lies to the right of its centre, so a width of 3000 centred
                    // at 4000 reaches 5500.
                    width = pictureWidth / 2 + image.GetCenterPos();
                    break;
                case ImageAtSpecificPosition:
                    width = pictureWidth + image.GetSpecificPos();
                    break;
                default:
                    continue;
                }
                break;
            }
            default:
                // Goes on with the next instruction, so other kinds never widen the need.
                continue;
            }
            needed = std::max(needed, width);
        }
    }
    const long pageWidth = report.PageWidth();
    if (needed > pageWidth) {
        // A need of 10000 on a page of 8000 gives the factor 0.8. The casts keep the division from
        // being done in whole numbers, which would give 0.
        set_scaling(report, true, static_cast<float>(pageWidth) / static_cast<float>(needed));
        return true;
    }
    set_scaling(report, false, 1.0f);
    return false;
}
