/*
 * Each set-up file listing runs in two stages: the task's body settles a file name and opens the
 * GL master file, then the report hub calls back to print and to clean up. A heap context carrying
 * the task and its job links the stages, and its ownership passes to the hub as a raw pointer. The
 * clean-up procedure takes it back and ends the task, on the abort path as well. The remaining
 * functions are the page parts a listing body uses: start_listing first, text lines and blocks
 * next, finish_listing last with the header that start_listing returned.
 */
#include "app/setup_listing.h"

#include <array>
#include <utility>
#include <vector>

#include "app/accum_prefix_listings.h"
#include "engine/instr_class.h"
#include "engine/report.h"
#include "gl/glm_data_file.h"
#include "model/io_text_chunk_class.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/date.h"
#include "platform/core/kv_task.h"
#include "platform/core/options.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_control.h"
#include "platform/print/printer.h"
#include "platform/print/report_hub.h"
#include "platform/print/xpf_font.h"

namespace {

constexpr std::size_t kPrinterTitleLength = 30;
constexpr std::size_t kHubTitleLength = 40;
constexpr short kFileNameRecordSize = 50;
constexpr short kFileNameRecord = 1;
constexpr unsigned short kPageNumberField = 2000;

// The GL master file is opened for reading, shared.
constexpr kvioFile::OpenMode kGlmOpenMode = kvioFile::ReadOnly;
constexpr kvioFile::ShareMode kGlmShareMode = kvioFile::Shared;

// What a listing of one set-up file does: its default file name, its job title and its body, which
// answers whether the listed file could be read.
struct FileListing {
    const char* defaultName;
    const char* title;
    bool (*body)(Report* report, SetupFileListingJob& job);
};

bool run_accumulators_body(Report* report, SetupFileListingJob& job) {
    return print_accumulators_body(report, job);
}

bool run_prefix_groups_body(Report* report, SetupFileListingJob& job) {
    return print_prefix_groups_body(report, job);
}

constexpr FileListing kAccumulators{"ACCUM.ZVA", "Print Accumulators ", run_accumulators_body};
constexpr FileListing kPrefixGroups{"PREFIXES.ZVP", "Print Prefix Groups ", run_prefix_groups_body};

// Taking the job by value means it is destroyed on return, after its GL master file has been let
// go. A null job is accepted.
void free_job(std::unique_ptr<SetupFileListingJob> job) {
    if (job != nullptr) {
        job->glm.reset();
    }
}

// Takes ownership of `raw`, so a second call with the same pointer would free it twice. The task
// is ended while the job still holds the GL master file; the job is freed after that.
void cleanup_file_listing(void* raw) {
    std::unique_ptr<SetupFileListingContext> context(static_cast<SetupFileListingContext*>(raw));
    if (context == nullptr) {
        return;
    }
    if (context->task != nullptr) {
        context->task->End(0);
    }
    free_job(std::move(context->job));
}

// The hub takes a plain function pointer, which cannot carry a listing with it. Passing the
// listing as a template argument gives each one its own procedure. The context is only borrowed
// here, because the clean-up still needs it.
template <const FileListing& listing> int print_file_listing(_hub_job* hubJob) {
    auto* context = static_cast<SetupFileListingContext*>(hubJob->context);
    kvTask& task = *context->task;
    SetupFileListingJob& job = *context->job;
    // A background run got its name from the saved record, so there is nothing to write back.
    // Other runs save it even when no pages follow, as when a stored run is being recorded.
    if (!KVGetApp()->InBackground()) {
        save_listing_file_name(task.ID(), job.fileName);
    }
    if (listing_prints_pages(task)) {
        Report report(hubJob->printer);
        report.SetFont(xpf_font_default(hubJob->printer));
        if (!listing.body(&report, job)) {
            // The file is there but could not be read: an empty listing would pass for one of an
            // empty file.
            task.SetStatus(kvTaskStatusEnded);
            x_log(task.ID(), std::string(listing.defaultName) + " could not be read; nothing was listed.");
        }
    }
    return 1;
}

template <const FileListing& listing> void run_file_listing(kvTask* task) {
    auto job = std::make_unique<SetupFileListingJob>();
    // At least one of these two conditions holds in every run mode, and their order decides the
    // name. A replayed run (3) or a background run keeps the saved name, and a plain run (0) takes
    // the default. A foreground run being changed (2) meets both, so the default replaces the
    // saved name.
    if (listing_reads_saved_options()) {
        job->fileName = read_saved_listing_file_name(task->ID());
    }
    if (listing_asks_the_user()) {
        job->fileName = listing.defaultName;
    }
    if (job->fileName.empty()) {
        abort_listing(task, std::move(job));
        return;
    }
    job->glm = std::make_unique<GlmDataFile>(static_cast<short>(task->ID()), kGlmOpenMode, kGlmShareMode);
    // The job already owns the file object here, so aborting frees it even when the open failed.
    if (job->glm->getConstructorStatus() != GlmDataFile::kOpened) {
        abort_listing(task, std::move(job));
        return;
    }
    auto context = std::make_unique<SetupFileListingContext>();
    context->task = task;
    context->job = std::move(job);
    // The hub hands the context to the clean-up exactly once, which frees it and ends the task.
    hand_listing_to_hub(task, listing.title, print_file_listing<listing>, cleanup_file_listing,
                        context.release());
}

} // namespace

// Constructor and destructor are defined in this file because the header only declares
// GlmDataFile, and the unique_ptr member needs the complete type to delete it.
SetupFileListingJob::SetupFileListingJob() = default;

bool listing_reads_saved_options() {
    const MacroStatusType macro = KVGetApp()->MacroStatus();
    return KVGetApp()->InBackground() || macro == kvMacroChange || macro == kvMacroRun;
}

bool listing_asks_the_user() {
    return !KVGetApp()->InBackground() && KVGetApp()->MacroStatus() != kvMacroRun;
}

bool listing_prints_pages(const kvTask& task) {
    const MacroStatusType macro = KVGetApp()->MacroStatus();
    return !task.AllowBackground() && (macro == kvMacroNone || macro == kvMacroRun);
}

void fill_listing_definitions(unsigned short commandId, const std::string& title, xh_print_proc print,
                              xh_cleanup_proc cleanup, void* context, _printer_setup& setup,
                              xh_hub_def& def) {
    // A shorter title passes whole: the 19 characters of "Print Accumulators " fit both limits.
    // One of 35 characters would lose its last five for the printer and none for the hub.
    setup.title = title.substr(0, kPrinterTitleLength);
    setup.settings[0] = 0;
    def.command_id = static_cast<short>(commandId);
    def.title = title.substr(0, kHubTitleLength);
    // Only the address is stored, so `setup` must outlive every use of `def`.
    def.printer_setup = &setup;
    def.print_proc = print;
    def.cleanup_proc = cleanup;
    def.context = context;
    def.flag = 1;
}

void hand_listing_to_hub(kvTask* task, const std::string& title, xh_print_proc print, xh_cleanup_proc cleanup,
                         void* context) {
    // Both definitions live on this stack frame, which lasts until xh_process_hub returns.
    _printer_setup setup;
    xh_hub_def def;
    fill_listing_definitions(task->ID(), title, print, cleanup, context, setup, def);
    xh_process_hub(&def);
    xw_refresh();
}
SetupFileListingJob::~SetupFileListingJob() = default;

void print_accumulators_listing(kvTask* task) {
    run_file_listing<kAccumulators>(task);
}

void print_prefix_groups_listing(kvTask* task) {
    run_file_listing<kPrefixGroups>(task);
}

void abort_listing(kvTask* task, std::unique_ptr<SetupFileListingJob> job) {
    // The status is set first because the clean-up ends the task. Going through the same clean-up
    // as a finished listing keeps the ending and freeing in one place.
    task->SetStatus(kvTaskStatusEnded);
    auto context = std::make_unique<SetupFileListingContext>();
    context->task = task;
    context->job = std::move(job);
    cleanup_file_listing(context.release());
}

std::string read_saved_listing_file_name(unsigned short commandId) {
    // Zero-filled so that a read that stores nothing yields an empty name, which run_file_listing
    // answers by aborting.
    std::array<char, kFileNameRecordSize> buffer{};
    xm_get_options(commandId, buffer.data(), kFileNameRecordSize, kFileNameRecord, 0, 1);
    return platform::fromTerminated(buffer.data(), buffer.size());
}

void save_listing_file_name(unsigned short commandId, const std::string& fileName) {
    // The whole fixed-size record is written, so the bytes after a short name must be zeros and
    // not leftovers from the stack.
    std::array<char, kFileNameRecordSize> buffer{};
    platform::copyTerminated(fileName, buffer.data(), buffer.size());
    xm_put_options(commandId, buffer.data(), kFileNameRecordSize, kFileNameRecord, 0);
}

ListingHeader build_listing_header(Report* report, const std::string& title) {
    ListingHeader header;
    header.text = std::make_unique<IOTextInstrClass>();
    auto& chunks = header.text->m_textChunks;
    chunks.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::LeftJustified, 0));
    chunks.push_back(std::make_unique<IOTextChunkClass>(title));
    chunks.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::RightJustified, 0));
    chunks.push_back(std::make_unique<IOTextChunkClass>("Page "));
    auto page = std::make_unique<IOTextChunkClass>();
    page->SetTextChunkType(IOTextChunkClass::TextField);
    page->SetTextFieldID(kPageNumberField);
    chunks.push_back(std::move(page));
    header.blank = std::make_unique<IOBlankInstrClass>();

    auto objects = std::make_unique<Report::InstrList>();
    for (IOInstrClass* record :
         {static_cast<IOInstrClass*>(header.text.get()), static_cast<IOInstrClass*>(header.blank.get())}) {
        ProcessObjectPtr object = record->CreateProcessObject();
        if (object != nullptr) {
            // The print object refers to the record without owning it. Returning `header` moves
            // only the unique_ptrs; the records keep their addresses, so these references stay
            // good for as long as the caller holds the header.
            object->SetIOInstr(record);
            objects->push_back(std::unique_ptr<InstrClass>(object.release()));
        }
    }
    report->SetHeader(std::move(objects));
    return header;
}

ListingHeader start_listing(Report* report, const std::string& title) {
    report->InitReport(true, false, false, false, 0, false);
    return build_listing_header(report, title);
}

std::string listing_company_line() {
    xcControlDef control;
    xc_get_control_def(control);
    return "Company name = " + control.company_name;
}

std::string listing_date_line() {
    kvDate today;
    xd_get_date(today);
    return "Report date = " + today.Format(0, 1, false);
}

void print_listing_text_line(Report* report, const std::string& text) {
    report->PrintText(text, 0, 6000, 1);
}

void print_listing_block(Report* report, const std::vector<platform::print::PrintLinePtr>& lines) {
    // The raw pointers are borrowed from `lines`, which keeps ownership throughout the call.
    std::vector<_print_line*> raw;
    raw.reserve(lines.size());
    for (const platform::print::PrintLinePtr& line : lines) {
        raw.push_back(line.get());
    }
    report->PrintVectorBlock(raw);
}

bool listing_stopped(const Report* report) {
    return xp_status(report->GetPrinterNum()) != 0;
}

void finish_listing(Report* report, ListingHeader& header) {
    // The end line goes out while the report's statement is still open. Afterwards the caller's
    // `header` holds two null pointers.
    print_listing_text_line(report, "--- End of Report ---");
    // The report lets go of the header's print objects before their records go.
    report->TerminateReport();
    header.text.reset();
    header.blank.reset();
}
