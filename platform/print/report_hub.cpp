/*
 * Runs a print job from its definition to a stored result. The title yields an output path, the
 * settings or the factory yield a backend, and the print procedure draws on a printer opened over
 * that backend. The printer is then closed, the clean-up procedure called and, if asked for, the
 * PDF opened. Settings, factory, hook and last result are file-wide variables, so whatever a job
 * should use has to be set before it starts.
 */
#include "platform/print/report_hub.h"

#include "platform/core/command_log.h"
#include "platform/core/kv_task.h"
#include "platform/print/paint_backend.h"
#include "platform/print/text_backend.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QUrl>

#include <chrono>
#include <exception>

namespace platform::print {

namespace {

HubSettings g_settings;
HubBackendFactory g_factory;
HubPrinterHook g_printerHook;
// Filled in step by step while a job runs and reset when the next one starts. last_hub_result
// hands out a reference to it, so a caller that needs the values longer must copy them.
HubResult g_lastResult;

// The hub cuts a title to 40 characters before making a file name from it, and sanitising never
// lengthens a non-empty title, so the limit of 80 matters just to direct callers of
// sanitize_title.
constexpr std::size_t kHubTitleLength = 40;
constexpr std::size_t kFileTitleLength = 80;
constexpr auto kPumpInterval = std::chrono::milliseconds(100);

// Takes an unsigned char because a signed one would make bytes from 0x80 up negative, hence below
// 0x20, and accented letters would be refused.
bool is_refused(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
           c == '<' || c == '>' || c == '|';
}

// A modal progress window whose Cancel stops the job through the printer's status. Events are pumped
// from the status polls at most every 100 ms, and only while this modal window is up, so nothing else
// can start a command meanwhile.
class HubProgress {
public:
    HubProgress(const std::string& title, short printer) {
        // The range 0 to 0 shows a busy bar until the task first reports progress; the sink below
        // then switches it to 0 to 100.
        m_dialog = std::make_unique<QProgressDialog>(qstring_from_cp1252(title), QObject::tr("Cancel"), 0, 0);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(500);
        QObject::connect(m_dialog.get(), &QProgressDialog::canceled,
                         [printer] { cancel_printer(printer, 2); });
        // The running task's progress: the job's title with the task's text under it.
        m_previousSink = platform::setProgressSink([this, title](int percent, const std::string& text) {
            // A modal window's setValue pumps events, so it is called only when the value moves.
            if (m_dialog->maximum() != 100) {
                m_dialog->setRange(0, 100);
            }
            if (percent != m_dialog->value()) {
                m_dialog->setValue(percent);
            }
            if (text != m_text) {
                m_text = text;
                m_dialog->setLabelText(qstring_from_cp1252(text.empty() ? title : title + "\n" + text));
            }
        });
    }
    ~HubProgress() { platform::setProgressSink(std::move(m_previousSink)); }
    HubProgress(const HubProgress&) = delete;
    HubProgress& operator=(const HubProgress&) = delete;
    void poll() {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastPump < kPumpInterval) {
            return;
        }
        // Stamped before the events are processed, so a status poll made by an event handler
        // within the interval returns at once instead of pumping again.
        m_lastPump = now;
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    std::chrono::steady_clock::time_point m_lastPump{};
    platform::ProgressSink m_previousSink;
    std::string m_text;
};

// Answers null when the user declines the print dialog, which the hub reports as kHubNoPrinter. A
// QPrinter is handed to the caller through `printer`, since the backend is built on it and it has
// to outlive this function. A factory takes precedence over the output setting.
std::unique_ptr<PrintBackend> make_backend(const HubJobInfo& info, std::unique_ptr<QPrinter>& printer) {
    if (g_factory) {
        return g_factory(info);
    }
    switch (g_settings.output) {
    case HubOutput::Pdf:
        return std::make_unique<PdfBackend>(info.outputPath, info.title);
    case HubOutput::Text:
        return std::make_unique<TextBackend>(info.outputPath);
    case HubOutput::Printer: {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(qstring_from_cp1252(info.title));
        QPrintDialog dialog(printer.get());
        if (dialog.exec() != QDialog::Accepted) {
            return nullptr;
        }
        return std::make_unique<QtPrinterBackend>(*printer);
    }
    case HubOutput::Preview:
        return std::make_unique<PreviewBackend>(info.title);
    }
    return nullptr;
}

// A fixed path serves one job: it is cleared as it is taken, and the next job gets a generated
// name in the folder again. This happens for every kind of output, including those that write no
// file.
std::string job_output_path(const std::string& title) {
    if (!g_settings.path.empty()) {
        std::string path = g_settings.path;
        g_settings.path.clear();
        return path;
    }
    const std::string folder = g_settings.folder.empty() ? QDir::tempPath().toStdString() : g_settings.folder;
    const char* extension = g_settings.output == HubOutput::Text ? "txt" : "pdf";
    return output_file_path(folder, title, extension, QDateTime::currentDateTime());
}

void log_failure(short commandId, const std::string& what, const std::string& reason) {
    x_log(static_cast<unsigned short>(commandId), "Print job: " + what + ": " + reason);
}

} // namespace

void set_hub_settings(HubSettings settings) {
    g_settings = std::move(settings);
}
const HubSettings& hub_settings() {
    return g_settings;
}
void set_hub_backend_factory(HubBackendFactory factory) {
    g_factory = std::move(factory);
}
void set_hub_printer_hook(HubPrinterHook hook) {
    g_printerHook = std::move(hook);
}
const HubResult& last_hub_result() {
    return g_lastResult;
}
void clear_last_hub_result() {
    g_lastResult = {};
}

// Works in a fixed order: replace, strip the front, cut, strip the end. Trailing blanks go last
// because the cut can leave one at the end. For example, "Cash: Q1/Q2 " becomes "Cash_ Q1_Q2", and
// a title of blanks alone becomes "report".
std::string sanitize_title(std::string_view title) {
    // Refused characters and every run of two dots become '_' (a run of three dots leaves one dot).
    std::string out;
    out.reserve(title.size());
    for (std::size_t i = 0; i < title.size(); ++i) {
        const char ch = title[i];
        if (ch == '.' && i + 1 < title.size() && title[i + 1] == '.') {
            out += '_';
            ++i;
        } else {
            out += is_refused(static_cast<unsigned char>(ch)) ? '_' : ch;
        }
    }
    const auto start = out.find_first_not_of(". ");
    out.erase(0, start == std::string::npos ? out.size() : start);
    if (out.size() > kFileTitleLength) {
        out.resize(kFileTitleLength);
    }
    const auto end = out.find_last_not_of(' ');
    out.erase(end == std::string::npos ? 0 : end + 1);
    return out.empty() ? std::string("report") : out;
}

// The folder is read as UTF-8 and the title as code page 1252; the answer is UTF-8. Jobs with the
// same title in the same second differ by the counter, which starts at 2 because the plain name
// counts as the first.
std::string output_file_path(const std::string& folder, std::string_view title, std::string_view extension,
                             const QDateTime& when) {
    const QString base = QString::fromStdString(folder) + QLatin1Char('/') +
                         qstring_from_cp1252(sanitize_title(title)) + QLatin1Char('-') +
                         when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix =
        QLatin1Char('.') + QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    QString path = base + suffix;
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = base + QLatin1Char('-') + QString::number(n) + suffix;
    }
    return path.toStdString();
}

} // namespace platform::print

using namespace platform::print;

// The status is returned and also kept in g_lastResult. The print procedure's own return value is
// ignored: it signals failure by throwing. A cancelled job can still answer kHubDone, so callers
// must look at `cancelled` to tell. A null definition returns before any clean-up, as there is no
// procedure to call.
short xh_process_hub(const xh_hub_def* def) {
    g_lastResult = {};
    if (def == nullptr) {
        g_lastResult.status = kHubNoPrinter;
        return g_lastResult.status;
    }
    // Exceptions are logged and swallowed here, so a failing clean-up neither changes the job's
    // status nor reaches the caller.
    auto cleanup = [def] {
        if (def->cleanup_proc == nullptr) {
            return;
        }
        try {
            def->cleanup_proc(def->context);
        } catch (const std::exception& e) {
            log_failure(def->command_id, "the clean-up procedure failed", e.what());
        } catch (...) {
            log_failure(def->command_id, "the clean-up procedure failed", "unknown exception");
        }
    };

    HubJobInfo info;
    info.commandId = def->command_id;
    info.title = def->title.substr(0, kHubTitleLength);
    info.outputPath = job_output_path(info.title);
    std::unique_ptr<QPrinter> qtPrinter;
    std::unique_ptr<PrintBackend> backend;
    // Without a print procedure no backend is made, so no print dialog appears; the job ends in
    // the branch for number 0, which still cleans up.
    if (def->print_proc != nullptr) {
        backend = make_backend(info, qtPrinter);
    }
    const short printer =
        backend != nullptr ? open_printer(std::move(backend), g_settings.page.value_or(default_page_setup()))
                           : short{0};
    if (printer == 0) {
        g_lastResult.status = kHubNoPrinter;
        cleanup();
        return g_lastResult.status;
    }

    // The reference is good only until close_printer, which forgets the job. Orientation is set
    // before the hook and the print procedure, so both see the right page size.
    PrinterJob& job = *find_printer(printer);
    if (def->printer_setup != nullptr) {
        job.setLandscape(def->printer_setup->orientation == kOrientationLandscape);
    }
    std::unique_ptr<HubProgress> progress;
    if (g_settings.progress && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        progress = std::make_unique<HubProgress>(info.title, printer);
        job.setPollHook([p = progress.get()] { p->poll(); });
    }
    if (g_printerHook) {
        g_printerHook(printer, job);
    }

    _hub_job hubJob{printer, def->context};
    // After an exception the run carries on below, so the document is still finished and the
    // clean-up still called.
    try {
        def->print_proc(&hubJob);
    } catch (const std::exception& e) {
        log_failure(def->command_id, "the print procedure failed", e.what());
        g_lastResult.status = kHubPrintFailed;
    } catch (...) {
        log_failure(def->command_id, "the print procedure failed", "unknown exception");
        g_lastResult.status = kHubPrintFailed;
    }

    // The hook holds a raw pointer to the progress window, so it has to be removed before the
    // window is destroyed.
    job.setPollHook({});
    progress.reset();
    // Status, page count and path are read now because the job can't be asked once its printer is
    // closed.
    g_lastResult.cancelled = job.statusValue() != 0;
    g_lastResult.pages = job.pageCount();
    const std::string written = job.backend().outputPath();
    if (!close_printer(printer)) {
        log_failure(def->command_id, "the document could not be written", info.outputPath);
        // A failed print procedure keeps its own status; the output failure is then only logged.
        if (g_lastResult.status == kHubDone) {
            g_lastResult.status = kHubOutputFailed;
        }
    } else {
        g_lastResult.outputPath = written;
    }
    cleanup();

    // Skipped while a factory is set, because the backend then need not be a PDF whatever the
    // output setting says.
    if (g_settings.openViewer && !g_lastResult.outputPath.empty() && g_settings.output == HubOutput::Pdf &&
        !g_factory) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(g_lastResult.outputPath)));
    }
    return g_lastResult.status;
}

// Leaves user input in the queue, so a click or key press can't start a command in the middle of
// the caller's work. Does nothing without a QApplication.
void xw_refresh() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void xrpt_term_report(short command_id, short option) {
    x_log(static_cast<unsigned short>(command_id),
          "Report run ended (option " + std::to_string(option) + ").");
}
