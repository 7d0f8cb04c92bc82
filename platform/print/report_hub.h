#pragma once

#include "platform/print/print_backend.h"
#include "platform/print/printer.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The report hub: runs one print job. It opens a printer, calls the job's print procedure with the
// printer number and the job's context, finishes the document, and then calls the clean-up procedure
// exactly once with the context, also when the print procedure throws or no printer could be opened.

struct _hub_job {
    short printer = 0;
    void* context = nullptr;
};

using xh_print_proc = int (*)(_hub_job* job);
using xh_cleanup_proc = void (*)(void* context);

struct xh_hub_def {
    short command_id = 0;
    std::string title;                  // at most 40 characters are kept
    std::string report_word = "report"; // the framework's job words
    std::string print_word = "print";
    const _printer_setup* printer_setup = nullptr; // orientation of the first page; none: portrait
    xh_print_proc print_proc = nullptr;
    xh_cleanup_proc cleanup_proc = nullptr;
    void* context = nullptr;
    short flag = 1;
};

// Statuses of xh_process_hub.
inline constexpr short kHubDone = 0;
inline constexpr short kHubPrintFailed = 1;  // the print procedure threw
inline constexpr short kHubOutputFailed = 2; // the document could not be written
inline constexpr short kHubNoPrinter = 3;    // no definition, no print procedure or no printer

short xh_process_hub(const xh_hub_def* def);
// Lets the windows repaint after a job.
void xw_refresh();
// Ends a report run started by the framework's report command for `command_id`.
void xrpt_term_report(short command_id, short option);

namespace platform::print {

enum class HubOutput { Pdf, Text, Printer, Preview };

// Where the hub's jobs go. Set by the program (interactive runs) or from the command line (batch).
struct HubSettings {
    HubOutput output = HubOutput::Pdf;
    std::string folder;      // PDF and text files go here as "<title>-<yyyyMMdd-HHmmss>.pdf"; empty: temp
    std::string path;        // when set, the next job is written to exactly this file (then cleared)
    bool openViewer = false; // open a finished PDF with the desktop's viewer
    bool progress = false;   // show a modal progress window with Cancel while a job runs
    // The paper and margins of the jobs; none: the company's paper setting.
    std::optional<PageSetup> page;
};
void set_hub_settings(HubSettings settings);
const HubSettings& hub_settings();

// What the hub knows of a job when it makes the job's backend.
struct HubJobInfo {
    short commandId = 0;
    std::string title;
    std::string outputPath; // the file a file backend writes
};
// Replaces the choice by HubSettings::output while set (tests record jobs with it); empty restores it.
using HubBackendFactory = std::function<std::unique_ptr<PrintBackend>(const HubJobInfo&)>;
void set_hub_backend_factory(HubBackendFactory factory);
// Called with each job's printer once it is open, before the print procedure runs.
using HubPrinterHook = std::function<void(short printer, PrinterJob& job)>;
void set_hub_printer_hook(HubPrinterHook hook);

struct HubResult {
    short status = kHubDone;
    std::string outputPath; // the file written, or empty
    int pages = 0;
    bool cancelled = false; // the printer's status was not 0 at the end
};
const HubResult& last_hub_result();
// Forgets the last job's result, so that a caller can tell whether a job ran after this.
void clear_last_hub_result();

// A file-name part made from a job title: separators, control characters, characters that shells and
// other systems refuse, and ".." runs become '_'; leading dots and blanks go; at most 80 bytes; never
// empty ("report").
std::string sanitize_title(std::string_view title);
// "<folder>/<sanitised title>-<yyyyMMdd-HHmmss>.<extension>", with "-2", "-3"... when taken.
std::string output_file_path(const std::string& folder, std::string_view title, std::string_view extension,
                             const QDateTime& when);

} // namespace platform::print
