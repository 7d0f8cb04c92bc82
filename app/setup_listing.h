#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/io_blank_instr_class.h"
#include "model/io_text_instr_class.h"
#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/report_hub.h"

class GlmDataFile;
class Report;
class kvTask;

// The set-up listings of File > Print: what a listing's task body hands to the report hub, the
// print and clean-up procedures that the hub calls back, the options an unattended run repeats, and
// what every listing prints first (the page header, the heading lines) and last (the end line).

// The command ids of the listings.
inline constexpr unsigned short kPrintDesignListingId = 1104;
inline constexpr unsigned short kPrintPrefixGroupsListingId = 1105;
inline constexpr unsigned short kPrintStatementGroupListingId = 1106;
inline constexpr unsigned short kPrintAccumulatorsListingId = 1107;

// The job of a listing of one set-up file (accumulators, prefix groups): the file's name and the GL
// master file, open under the task's command id.
struct SetupFileListingJob {
    std::string fileName;
    std::unique_ptr<GlmDataFile> glm;

    SetupFileListingJob();
    ~SetupFileListingJob();
    SetupFileListingJob(const SetupFileListingJob&) = delete;
    SetupFileListingJob& operator=(const SetupFileListingJob&) = delete;
};

// What the hub hands back to the procedures: the task and its job, owned by the clean-up.
struct SetupFileListingContext {
    kvTask* task = nullptr;
    std::unique_ptr<SetupFileListingJob> job;
};

// The task bodies of File > Print > Accumulators (1107) and File > Print > Prefix Groups (1105):
// each lists its file through the report hub, or ends the task as failed (status 3) when it has no
// file name or the GL master file cannot be opened. The task is ended exactly once, by the clean-up
// procedure.
void print_accumulators_listing(kvTask* task);
void print_prefix_groups_listing(kvTask* task);

// The run modes. The saved options are read in the background and when a stored run is changed
// (macro status 2) or replayed (3); the user is asked (default file name, chooser) unless the run
// is in the background or replayed; pages are printed by a task that may not run in the background,
// in an interactive run (0) and when a stored run is replayed (3), never while one is recorded (1)
// or changed (2).
bool listing_reads_saved_options();
bool listing_asks_the_user();
bool listing_prints_pages(const kvTask& task);

// The printer set-up and the hub definition of a listing's job: the title cut to 30 characters for
// the printer and to 40 for the hub, the task's command id, the procedures and the context.
void fill_listing_definitions(unsigned short commandId, const std::string& title, xh_print_proc print,
                              xh_cleanup_proc cleanup, void* context, _printer_setup& setup, xh_hub_def& def);
// Hands the job to the hub, which calls `print` (at most once) and then `cleanup` with `context`
// exactly once; the clean-up ends the task.
void hand_listing_to_hub(kvTask* task, const std::string& title, xh_print_proc print, xh_cleanup_proc cleanup,
                         void* context);

// Ends the task with status 3 and frees the job (the GL master file in it is closed first).
void abort_listing(kvTask* task, std::unique_ptr<SetupFileListingJob> job);

// The saved file name of an unattended run of `commandId`: record 1, 50 bytes, the name ended by
// its first zero byte ("" when nothing was saved); and writing it (a longer name is cut to 49
// characters, always ended by a zero byte).
std::string read_saved_listing_file_name(unsigned short commandId);
void save_listing_file_name(unsigned short commandId, const std::string& fileName);

// The page header of a listing: a text record of five elements (left justified, `title`, right
// justified, "Page ", the page number field) and a blank record, given to the report as its header.
// The caller keeps the two records until its listing ends.
struct ListingHeader {
    std::unique_ptr<IOTextInstrClass> text;
    std::unique_ptr<IOBlankInstrClass> blank;
};
ListingHeader build_listing_header(Report* report, const std::string& title);

// Starts the listing's statement on the report and sets its page header.
ListingHeader start_listing(Report* report, const std::string& title);
// "Company name = " with the company's name; "Report date = " with today's date.
std::string listing_company_line();
std::string listing_date_line();
// Prints "--- End of Report ---", ends the statement and deletes the header's records.
void finish_listing(Report* report, ListingHeader& header);

// One line of text across the page, the way the listings print their heading and end lines.
void print_listing_text_line(Report* report, const std::string& text);
// Prints `lines` as one block, kept together on a page.
void print_listing_block(Report* report, const std::vector<platform::print::PrintLinePtr>& lines);
// Whether the user stopped the run (the report's printer has a non-zero status).
bool listing_stopped(const Report* report);
