/*
 * Runs print jobs through xh_process_hub and checks what the hub does around them. A job is an
 * xh_hub_def with a print procedure, a cleanup procedure and a context pointer; the outcome is
 * read from the return code, the counters in the context and last_hub_result. HubTest cases look
 * at jobs through a recorder, while HubOutput cases cover titles, output paths and text files on
 * disk. Hub settings and the printer hook outlive a single job, so a test that changes them has to
 * reset them before the next one runs.
 */
#include <gtest/gtest.h>

#include "platform/core/kv_task.h"
#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_hub.h"
#include "platform/print/xpf_font.h"
#include "tests/support/hub_recorder.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_log.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using platform::print::HubJobInfo;
using platform::print::RecordingBackend;

namespace {

// What the procedures saw, reached through the job's context.
struct Context {
    int printCalls = 0;
    int cleanups = 0;
    // Serves as loop counter, line number and result at once. It is not reset between runs, so a
    // second run that should print needs a fresh Context.
    int linesPrinted = 0;
    // Kept after the job ends, so that a test can look the number up again and find the printer
    // closed.
    short printer = 0;
    // Takes effect right after the third line, so maxLines must be at least 3 for the exception to
    // happen.
    bool throwInPrint = false;
    // Bounds the loop in print_proc, so a run that is not cancelled still ends.
    int maxLines = 1000;
};

// Builds a line with a single field, prints it and releases both objects. The field is destructed
// once it has been inserted, the line only after it has been printed.
void print_line(short printer, const std::string& text) {
    _print_line* line = xpf_pl_construct();
    _field_desc* field = xpf_fd_construct(text, xpf_font_default(printer), 0, 6000, kFieldLeftAlt, 0);
    xpf_pl_insert_field(line, field);
    xpf_fd_destruct(field);
    xpf_ptr_line_print(printer, line);
    xpf_pl_destruct(line);
}

// Prints numbered lines until maxLines is reached or xp_status returns something other than 0. The
// limit is tested first, so no poll is made once the last line is out.
int print_proc(_hub_job* job) {
    auto* c = static_cast<Context*>(job->context);
    ++c->printCalls;
    c->printer = job->printer;
    // Polls the status before every line, as the statement run does per account and instruction.
    while (c->linesPrinted < c->maxLines && xp_status(job->printer) == 0) {
        print_line(job->printer, "line " + std::to_string(c->linesPrinted));
        ++c->linesPrinted;
        // The counter has already moved on, so the exception leaves linesPrinted at 3 with three
        // lines handed to the printer.
        if (c->throwInPrint && c->linesPrinted == 3) {
            throw std::runtime_error("statement design could not be read");
        }
    }
    return 1;
}

// Counts instead of freeing: the Context lives on the test's stack, and a count other than 1 shows
// a skipped or repeated cleanup.
void cleanup_proc(void* context) {
    ++static_cast<Context*>(context)->cleanups;
}

// The definition keeps the address of c, so the Context must outlive the xh_process_hub call.
xh_hub_def hub_def(Context& c, const char* title = "Statement Balance Sheet") {
    xh_hub_def def;
    def.command_id = 6001;
    def.title = title;
    def.print_proc = print_proc;
    def.cleanup_proc = cleanup_proc;
    def.context = &c;
    return def;
}

// Records every job the hub runs; restores the hub's own choice afterwards.
class HubTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::print::set_hub_printer_hook({});
        platform::print::set_hub_settings({});
    }
    // The recording of the last job.
    const RecordingBackend& Recording() const { return hub.recording(hub.jobs().size() - 1); }

    testsupport::HubRecorder hub;
};

TEST_F(HubTest, RunsThePrintProcedureThenFinishesThenCleansUpOnce) {
    Context c;
    c.maxLines = 2;
    const xh_hub_def def = hub_def(c);
    EXPECT_EQ(xh_process_hub(&def), kHubDone);
    EXPECT_EQ(c.printCalls, 1);
    EXPECT_EQ(c.cleanups, 1);
    EXPECT_GE(c.printer, 1);
    // The number was valid while print_proc ran, as the check before this one shows, and must no
    // longer resolve once the hub returns.
    EXPECT_EQ(platform::print::find_printer(c.printer), nullptr)
        << "the job's printer is closed after the run";
    ASSERT_EQ(hub.jobs().size(), 1u);
    EXPECT_TRUE(Recording().finished());
    EXPECT_EQ(Recording().events().size(), 3u); // a page and two lines
    EXPECT_EQ(hub.jobs()[0].commandId, 6001);
    EXPECT_EQ(platform::print::last_hub_result().pages, 1);
}

TEST_F(HubTest, CleanUpRunsOnceWhenThePrintProcedureThrows) {
    testsupport::RecordingLog log;
    Context c;
    c.throwInPrint = true;
    const xh_hub_def def = hub_def(c);
    EXPECT_EQ(xh_process_hub(&def), kHubPrintFailed);
    EXPECT_EQ(log.textsOf(6001),
              std::vector<std::string>{
                  "Print job: the print procedure failed: statement design could not be read"});
    EXPECT_EQ(c.cleanups, 1);
    EXPECT_EQ(c.linesPrinted, 3);
    ASSERT_FALSE(hub.jobs().empty());
    EXPECT_TRUE(Recording().finished()) << "what was printed before the failure is still finished";
}

// Cleanup is owed even if the print procedure never starts, since the context has been handed over
// with the definition. Both ways of having nothing to run give kHubNoPrinter.
TEST_F(HubTest, CleanUpRunsOnceWhenThereIsNothingToRun) {
    Context c;
    xh_hub_def def = hub_def(c);
    def.print_proc = nullptr;
    EXPECT_EQ(xh_process_hub(&def), kHubNoPrinter);
    EXPECT_EQ(c.cleanups, 1);
    EXPECT_EQ(c.printCalls, 0);

    platform::print::set_hub_backend_factory([](const HubJobInfo&) { return nullptr; });
    // Rebuilding the definition restores the print procedure, so the missing backend is the sole
    // cause of this failure. The Context is the same one, hence a cleanup count of 2 below.
    def = hub_def(c);
    EXPECT_EQ(xh_process_hub(&def), kHubNoPrinter) << "no backend (a cancelled printer dialog)";
    EXPECT_EQ(c.cleanups, 2);
    EXPECT_EQ(c.printCalls, 0);
}

TEST_F(HubTest, CancelAfterNStatusPollsStopsTheRun) {
    for (const int n : {1, 2, 7}) {
        SCOPED_TRACE(n);
        int polls = 0;
        // The hook gives each new printer a poll callback that cancels on the nth poll. It refers
        // to the local polls, so it must not be used after this round: the next round replaces it
        // and TearDown clears the last one.
        platform::print::set_hub_printer_hook([&polls, n](short printer, platform::print::PrinterJob& job) {
            job.setPollHook([&polls, n, printer] {
                if (++polls == n) {
                    platform::print::cancel_printer(printer, 2);
                }
            });
        });
        Context c;
        const xh_hub_def def = hub_def(c);
        // A cancelled run still returns kHubDone; the cancellation shows only in last_hub_result.
        EXPECT_EQ(xh_process_hub(&def), kHubDone);
        // The poll comes before the line, so the cancelling poll prints nothing: n = 1 gives 0
        // lines and n = 7 gives 6. The loop then stops, which leaves polls at exactly n.
        EXPECT_EQ(c.linesPrinted, n - 1);
        EXPECT_EQ(polls, n);
        EXPECT_TRUE(platform::print::last_hub_result().cancelled);
        EXPECT_EQ(c.cleanups, 1);
    }
}

TEST_F(HubTest, FirstPageTakesTheSetUpOrientation) {
    Context c;
    c.maxLines = 1;
    _printer_setup setup;
    setup.orientation = kOrientationLandscape;
    xh_hub_def def = hub_def(c);
    // Only the pointer is stored, so setup has to stay alive until the job has run.
    def.printer_setup = &setup;
    xh_process_hub(&def);
    ASSERT_EQ(hub.jobs().size(), 1u);
    ASSERT_FALSE(Recording().events().empty());
    EXPECT_TRUE(Recording().events().front().page.landscape);
}

TEST(HubOutput, TitlesBecomeSafeFileNames) {
    struct Case {
        const char* title;
        const char* name;
    };
    // A pair of dots becomes one underscore before leading blanks and dots are dropped: "..."
    // turns into "_." and keeps its last dot, and ".." gives "_" rather than the "report" used for
    // an empty title. In "../../etc/passwd" two pairs and two slashes make the four underscores
    // before "etc".
    const Case cases[] = {
        {"Statement Balance Sheet", "Statement Balance Sheet"},
        {"Statement group ../../etc/passwd", "Statement group ____etc_passwd"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"...hidden", "_.hidden"},
        {"  . lead", "lead"},
        {"tab\there\nnl", "tab_here_nl"},
        {"", "report"},
        {"..", "_"},
        {"/", "_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(platform::print::sanitize_title(c.title), c.name);
    }
    EXPECT_EQ(platform::print::sanitize_title(std::string(200, 'x')).size(), 80u);
    // The explicit length of 3 keeps the NUL inside the string; without it the title would end
    // after "a".
    EXPECT_EQ(platform::print::sanitize_title(std::string("a\0b", 3)), "a_b");
}

TEST(HubOutput, WritesTheTextRenderingToASanitisedNameInTheOutputFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::print::HubSettings settings;
    settings.output = platform::print::HubOutput::Text;
    settings.folder = dir.path().toStdString();
    platform::print::set_hub_settings(settings);

    Context c;
    c.maxLines = 2;
    xh_hub_def def = hub_def(c, "Statement ../Q1/Balance");
    ASSERT_EQ(xh_process_hub(&def), kHubDone);
    // A second run within the same second gets a name of its own.
    Context c2;
    // A new Context is needed here: the first one already stands at its limit of 2 and would print
    // nothing.
    c2.maxLines = 1;
    def = hub_def(c2, "Statement ../Q1/Balance");
    ASSERT_EQ(xh_process_hub(&def), kHubDone);
    platform::print::set_hub_settings({});

    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    for (const auto& name : files) {
        EXPECT_TRUE(name.startsWith("Statement __Q1_Balance-")) << name.toStdString();
        EXPECT_TRUE(name.endsWith(".txt")) << name.toStdString();
    }
    // This is the path of the second run, so the file holds one line, and its numbering starts
    // again at 0.
    const std::string path = platform::print::last_hub_result().outputPath;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    EXPECT_EQ(file.readAll().toStdString(), "=== page 1 (portrait 8000x10500) ===\nline 0\n");
}

TEST(HubOutput, OutputPathsCarryTheTimeAndNeverReuseAName) {
    QTemporaryDir dir;
    const QDateTime when(QDate(2026, 3, 31), QTime(14, 5, 9));
    const std::string first = platform::print::output_file_path(dir.path().toStdString(), "Q1", "pdf", when);
    EXPECT_EQ(first, dir.path().toStdString() + "/Q1-20260331-140509.pdf");
    // Opening for writing creates the file, which occupies the first name; the same folder, title
    // and second must then yield the suffix "-2".
    QFile(QString::fromStdString(first)).open(QIODevice::WriteOnly);
    EXPECT_EQ(platform::print::output_file_path(dir.path().toStdString(), "Q1", "pdf", when),
              dir.path().toStdString() + "/Q1-20260331-140509-2.pdf");
}

} // namespace

namespace {

TEST(HubOutput, AnExplicitPathIsUsedOnceThenTheFolderAgain) {
    QTemporaryDir dir;
    platform::print::HubSettings settings;
    settings.output = platform::print::HubOutput::Text;
    settings.folder = dir.path().toStdString();
    // With both set, the path wins over the folder for one job. The settings are not touched
    // between the two runs, so the hub itself has to drop the path after using it.
    settings.path = dir.filePath("chosen.txt").toStdString();
    platform::print::set_hub_settings(settings);
    Context c;
    c.maxLines = 1;
    xh_hub_def def = hub_def(c);
    ASSERT_EQ(xh_process_hub(&def), kHubDone);
    EXPECT_EQ(platform::print::last_hub_result().outputPath, settings.path);
    Context c2;
    c2.maxLines = 1;
    def = hub_def(c2);
    ASSERT_EQ(xh_process_hub(&def), kHubDone);
    EXPECT_NE(platform::print::last_hub_result().outputPath, settings.path);
    platform::print::set_hub_settings({});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(HubOutput, AnUnwritableDocumentIsReportedAndStillCleanedUp) {
    testsupport::RecordingLog log;
    platform::print::HubSettings settings;
    settings.output = platform::print::HubOutput::Text;
    settings.path = "/nonexistent-folder/for/print.txt";
    platform::print::set_hub_settings(settings);
    Context c;
    c.maxLines = 1;
    const xh_hub_def def = hub_def(c);
    // The print procedure has nothing wrong with it; the failure comes from the output path, and
    // it must leave no outputPath behind while cleanup still runs once.
    EXPECT_EQ(xh_process_hub(&def), kHubOutputFailed);
    platform::print::set_hub_settings({});
    EXPECT_EQ(c.cleanups, 1);
    EXPECT_TRUE(platform::print::last_hub_result().outputPath.empty());
    EXPECT_TRUE(log.contains("the document could not be written")) << "logged under the command";
}

} // namespace

namespace {

// Label and value at the same index were read after the same progress update.
struct ProgressSeen {
    std::vector<std::string> labels;
    std::vector<int> values;
};

// Finds the dialog by type among the application's top-level widgets, or returns null if there is
// none. Hidden windows are listed too, so a null result means more than a dialog that is merely
// out of sight.
QProgressDialog* hub_progress_window() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget)) {
            return dialog;
        }
    }
    return nullptr;
}

int progress_proc(_hub_job* job) {
    auto* seen = static_cast<ProgressSeen*>(job->context);
    kvTask task(6001);
    for (const auto& [percent, text] :
         std::vector<std::pair<int, std::string>>{{25, " copy 1 of 2"}, {75, " copy 2 of 2"}}) {
        // The dialog is read straight after the update, with no event loop in between, so the
        // update must reach it within this call. If no dialog exists nothing is recorded, and the
        // comparison in the test fails.
        task.UpdateBackgroundStatus(percent, text);
        if (QProgressDialog* dialog = hub_progress_window()) {
            seen->labels.push_back(dialog->labelText().toStdString());
            seen->values.push_back(dialog->value());
        }
    }
    return 1;
}

// Stands in for cleanup_proc, which would cast the context to Context, whereas the progress job
// passes a ProgressSeen.
void no_cleanup(void*) {}

} // namespace

// A running task's progress shows in the hub's progress window, under the job's title.
TEST_F(HubTest, ProgressWindowShowsTheTasksProgress) {
    // Qt widgets need a QApplication, so it must exist before the hub creates the progress window.
    testsupport::ensureApplication();
    platform::print::HubSettings settings;
    settings.progress = true;
    platform::print::set_hub_settings(settings);
    ProgressSeen seen;
    xh_hub_def def;
    def.command_id = 6001;
    def.title = "Statement IncS";
    def.print_proc = progress_proc;
    def.cleanup_proc = no_cleanup;
    def.context = &seen;
    ASSERT_EQ(xh_process_hub(&def), kHubDone);
    EXPECT_EQ(seen.labels,
              (std::vector<std::string>{"Statement IncS\n copy 1 of 2", "Statement IncS\n copy 2 of 2"}));
    EXPECT_EQ(seen.values, (std::vector<int>{25, 75}));
    EXPECT_EQ(hub_progress_window(), nullptr);
}
