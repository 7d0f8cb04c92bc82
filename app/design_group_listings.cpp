/*
 * Decides what the two print commands list, then runs the printing through the report hub. A
 * command collects names from saved options, the file chooser or both into a job, wraps job and
 * task in a context, and gives that context to the hub along with a print procedure and a cleanup
 * function. Runs with nothing to hand over go through the same cleanup directly, so the task is
 * ended in one place. The print procedures save the chosen names as well as print, which is how a
 * later run can read them back.
 */
#include "app/design_group_listings.h"

#include <array>
#include <utility>

#include "app/design_group_bodies.h"
#include "app/setup_listing.h"
#include "engine/report.h"
#include "engine/valid_path.h"
#include "gl/glm_data_file.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/file_names.h"
#include "platform/core/kv_task.h"
#include "platform/core/message_box.h"
#include "platform/core/options.h"
#include "platform/core/text.h"
#include "platform/print/xpf_font.h"

namespace {

constexpr short kCountRecord = 1;
// Must match the size of the std::int16_t that is written and read as the count.
constexpr short kCountSize = 2;
// Includes the closing zero, which leaves 253 bytes for the name itself.
constexpr short kNameSize = 254;
constexpr short kOlderNameSize = 50;
constexpr short kTextFlag = 1;

// The GL master file is opened for reading, shared.
constexpr kvioFile::OpenMode kGlmOpenMode = kvioFile::ReadOnly;
constexpr kvioFile::ShareMode kGlmShareMode = kvioFile::Shared;

// Empty until set_listing_file_chooser is called. Calling an empty std::function throws, so
// no_chooser has to be asked before choose_file.
ListingFileChooser g_chooser;

// Travels through the hub as a void pointer. It owns the job but only borrows the task.
template <class Job> struct ListingContext {
    kvTask* task = nullptr;
    std::unique_ptr<Job> job;
};

// Takes back ownership of the raw context, so it must run once per context and with the Job type
// the context was made with; the void pointer hides a mismatch from the compiler. The task is
// ended first and the job released after it, which for designs means the master file is still open
// when End is called.
template <class Job> void cleanup_listing(void* raw) {
    std::unique_ptr<ListingContext<Job>> context(static_cast<ListingContext<Job>*>(raw));
    if (context == nullptr) {
        return;
    }
    if (context->task != nullptr) {
        context->task->End(0);
    }
    context->job.reset();
}

// Ends a run that hands nothing to the hub: cancelled (2) or without anything to list (3).
template <class Job> void end_listing(kvTask* task, std::unique_ptr<Job> job, bool cancelled) {
    // The status has to be set before the cleanup below, which ends the task.
    task->SetStatus(cancelled ? kvTaskStatusCancelled : kvTaskStatusEnded);
    auto context = std::make_unique<ListingContext<Job>>();
    context->task = task;
    context->job = std::move(job);
    cleanup_listing<Job>(context.release());
}

template <class Job>
void hand_over(kvTask* task, std::unique_ptr<Job> job, const std::string& title, xh_print_proc print) {
    auto context = std::make_unique<ListingContext<Job>>();
    context->task = task;
    context->job = std::move(job);
    // release() gives up ownership here; from now on the cleanup function is what frees the
    // context.
    hand_listing_to_hub(task, title, print, cleanup_listing<Job>, context.release());
}

std::string read_name_record(unsigned short commandId, short record, short size, short flag, short flag2) {
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    // A result of 0 means the record was not obtained and yields an empty name, which callers
    // cannot tell from a stored empty one.
    if (xm_get_options(commandId, buffer.data(), size, record, flag, flag2) == 0) {
        return {};
    }
    return platform::fromTerminated(buffer.data(), buffer.size());
}

void save_name_record(unsigned short commandId, short record, const std::string& name) {
    // Zero-filled because all 254 bytes are written: the space after a short name is stored as
    // zeros rather than leftover stack contents.
    std::array<char, kNameSize> buffer{};
    platform::copyTerminated(name, buffer.data(), buffer.size());
    xm_put_options(commandId, buffer.data(), kNameSize, record, kTextFlag);
}

// Lets the user choose one file of `type`; false when the user cancelled. A chosen file outside
// the type's folder is refused with a message and leaves `chosen` empty.
struct Chooser {
    const char* title;
    const char* extension;
    const char* kind;
    const char* type;
};

// Has three outcomes: false for a cancelled chooser, true with `chosen` set, and true with
// `chosen` untouched after a refusal. Callers must therefore test `chosen` as well as the result.
// `folderArgument` only controls whether the chooser is told the folder; the check afterwards is
// made either way.
bool choose_file(const Chooser& chooser, const std::string& initialName, bool folderArgument,
                 std::string& chosen) {
    bool notDataFolder = false;
    const std::string folder = valid_path(chooser.type, notDataFolder);
    const ListingFileChoice choice = g_chooser(chooser.title, chooser.extension, chooser.kind, initialName,
                                               folderArgument ? folder : std::string());
    if (choice.status != 0) {
        return false;
    }
    // The name that is kept carries no folder, so a file picked elsewhere could later be mistaken
    // for one of the same name in the expected folder.
    if (!platform::sameFolder(choice.folder, folder)) {
        AfxMessageBox(notDataFolder
                          ? "The selected file must be in the directory specified in File Locations."
                          : "The selected file must be in the current folder.",
                      MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    chosen = choice.name;
    return true;
}

bool no_chooser(kvTask* task) {
    if (g_chooser) {
        return false;
    }
    x_log(task->ID(), "The file chooser of the listings is not built yet; nothing was listed.");
    return true;
}

constexpr Chooser kDesignChooser{"Print Statement Design Data", "ZVD", "Statement Design", "ZVD"};
constexpr Chooser kGroupChooser{"Print Statement Group", "ZVN", "Statement Group", "ZVN"};

// Saving the names and printing pages are separate decisions, so a run that prints no pages can
// still store its choice. A run that stops in end_listing never gets here and leaves the saved
// options as they were.
int print_design_proc(_hub_job* hubJob) {
    auto* context = static_cast<ListingContext<DesignListingJob>*>(hubJob->context);
    if (!KVGetApp()->InBackground()) {
        save_design_listing_names(context->task->ID(), context->job->names);
    }
    if (listing_prints_pages(*context->task)) {
        Report report(hubJob->printer);
        report.SetFont(xpf_font_default(hubJob->printer));
        print_design_body(&report, *context->job);
    }
    return 1;
}

int print_group_proc(_hub_job* hubJob) {
    auto* context = static_cast<ListingContext<GroupListingJob>*>(hubJob->context);
    if (!KVGetApp()->InBackground()) {
        save_group_listing_name(context->task->ID(), context->job->name);
    }
    if (listing_prints_pages(*context->task)) {
        Report report(hubJob->printer);
        report.SetFont(xpf_font_default(hubJob->printer));
        if (!print_statement_group_body(&report, *context->job)) {
            // The group is there but could not be read: an empty listing would pass for success.
            context->task->SetStatus(kvTaskStatusEnded);
            x_log(context->task->ID(),
                  "The statement group " + context->job->name + " could not be read; nothing was listed.");
        }
    }
    return 1;
}

} // namespace

// Defined here and not in the header, where GlmDataFile is only declared: destroying the
// unique_ptr member needs the complete type.
DesignListingJob::DesignListingJob() = default;
// The GL master file is closed before the job's names go.
DesignListingJob::~DesignListingJob() {
    glm.reset();
}

void set_listing_file_chooser(ListingFileChooser chooser) {
    g_chooser = std::move(chooser);
}

void print_design_listing(kvTask* task) {
    auto job = std::make_unique<DesignListingJob>();
    bool cancelled = false;
    if (listing_reads_saved_options()) {
        job->names = read_saved_design_listing_names(task->ID());
    }
    if (listing_asks_the_user()) {
        if (no_chooser(task)) {
            end_listing(task, std::move(job), false);
            return;
        }
        // The emptiness test also protects front(), which is undefined on an empty vector.
        const bool preset = KVGetApp()->MacroStatus() == kvMacroChange && !job->names.empty();
        std::string chosen;
        cancelled = !choose_file(kDesignChooser, preset ? job->names.front() : std::string(), false, chosen);
        if (!chosen.empty()) {
            // The chosen design replaces the saved ones, so a stored run lists what was chosen last.
            job->names = {chosen};
        }
    }
    if (!job->names.empty()) {
        job->glm = std::make_unique<GlmDataFile>(static_cast<short>(task->ID()), kGlmOpenMode, kGlmShareMode);
        // If the master file did not open, control falls through to end_listing and no page is
        // started.
        if (job->glm->getConstructorStatus() == GlmDataFile::kOpened) {
            // Copied before the job is moved away. A job with several designs is titled after the
            // first.
            const std::string title = job->names.front();
            hand_over(task, std::move(job), title, print_design_proc);
            return;
        }
    }
    end_listing(task, std::move(job), cancelled);
}

void print_statement_group_listing(kvTask* task) {
    auto job = std::make_unique<GroupListingJob>();
    bool cancelled = false;
    if (listing_reads_saved_options()) {
        job->name = read_saved_group_listing_name(task->ID());
    }
    if (listing_asks_the_user()) {
        if (no_chooser(task)) {
            end_listing(task, std::move(job), false);
            return;
        }
        // Needs no emptiness test, since copying an empty name simply gives the chooser no initial
        // file.
        const std::string initial = KVGetApp()->MacroStatus() == kvMacroChange ? job->name : std::string();
        std::string chosen;
        cancelled = !choose_file(kGroupChooser, initial, true, chosen);
        if (!chosen.empty()) {
            job->name = chosen;
        }
    }
    if (!job->name.empty()) {
        const std::string title = job->name;
        hand_over(task, std::move(job), title, print_group_proc);
        return;
    }
    end_listing(task, std::move(job), cancelled);
}

// Names start at record 2 because record 1 holds the count: A, B and C go to records 2, 3 and 4
// with the description "Print design A, B, C". The count also limits reading, so higher records
// from a longer earlier list are not picked up.
void save_design_listing_names(unsigned short commandId, const std::vector<std::string>& names) {
    const auto count = static_cast<std::int16_t>(names.size());
    xm_put_options(commandId, &count, kCountSize, kCountRecord, 0);
    std::string description = "Print design ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        save_name_record(commandId, static_cast<short>(i + 2), names[i]);
        description += (i == 0 ? "" : ", ") + names[i];
    }
    xm_put_option_desc(commandId, description);
}

std::vector<std::string> read_saved_design_listing_names(unsigned short commandId) {
    // Starts at 0 so that a count record that is not found gives an empty list.
    std::int16_t count = 0;
    xm_get_options(commandId, &count, kCountSize, kCountRecord, 0, 1);
    std::vector<std::string> names;
    for (std::int16_t i = 0; i < count; ++i) {
        std::vector<char> buffer(kNameSize, '\0');
        std::string name;
        if (xm_get_options(commandId, buffer.data(), kNameSize, static_cast<short>(i + 2), kTextFlag, 0) !=
            0) {
            name = platform::fromTerminated(buffer.data(), buffer.size());
        } else {
            name = read_name_record(commandId, 2, kOlderNameSize, 0, 1);
        }
        names.push_back(name);
    }
    return names;
}

// With a single name no count is needed, so the name itself takes record 1.
void save_group_listing_name(unsigned short commandId, const std::string& name) {
    save_name_record(commandId, 1, name);
    xm_put_option_desc(commandId, "Print statement group " + name);
}

std::string read_saved_group_listing_name(unsigned short commandId) {
    std::vector<char> buffer(kNameSize, '\0');
    // The current layout is tried first; the shorter one is read only when this fails.
    if (xm_get_options(commandId, buffer.data(), kNameSize, 1, kTextFlag, 0) != 0) {
        return platform::fromTerminated(buffer.data(), buffer.size());
    }
    return read_name_record(commandId, 1, kOlderNameSize, 0, 1);
}
