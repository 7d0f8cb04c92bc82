#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/file_print_statements_task.h"
#include "app/zv_app.h"
#include "editor/design_window.h"
#include "engine/print_statements.h"
#include "gl/general_print_info.h"
#include "gl/rls_cache_manager.h"
#include "platform/core/file_names.h"
#include "platform/core/kv_command.h"
#include "platform/core/plugin_registry.h"
#include "tests/app/default_designs_fixture.h"
#include "tests/app/program_commands.h"
#include "tests/app/statement_run_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

constexpr unsigned short kPrint = FilePrintStatementsTask::kId;

class UnattendedStart : public testing::Test {
protected:
    void SetUp() override {
        // A start without a batch word or a run mode shows the main window.
        testsupport::ensureApplication();
        platform::setMiscellaneousFolder(m_templates.path());
    }
    void TearDown() override {
        platform::setMiscellaneousFolder("");
        RLSCacheManager::Terminate();
        platform::xdll_unregister_module("LEDGCORE");
    }

    kvCommandLine Line(std::vector<std::string> words, std::optional<unsigned short> background) const {
        kvCommandLine line;
        line.program = "zv";
        line.company = m_company.folder();
        line.words = std::move(words);
        line.background = background;
        return line;
    }

    // Stores the choice of one design, as an earlier interactive run would have.
    static void StoreRun(const std::vector<std::string>& runNames) {
        GeneralPrintInfo job;
        job.m_run_names = runNames;
        store_print_options(job, kPrint);
    }

    std::vector<std::string> OutputFiles() const {
        return platform::listFiles(m_company.folder() + "/output", "*");
    }

    testsupport::TempCompany m_company;
    testsupport::TempDir m_templates;
    testsupport::RecordingLog m_log;
    testsupport::ScriptedMessageBox m_boxes;
};

// The start over (InBackground, MacroStatus, a batch word or none). The background run and macro
// state 3 register the commands, load the GL module, run the macro (here Print Statement, which
// finds no stored options) and make no window; macro states 0 to 2 load the GL module and show the
// main window without starting a command; a batch word wins over both.
TEST_F(UnattendedStart, TheRunModeChoosesTheStart) {
    defaults::build_ledger(m_company.folder(), 1, defaults::chart_of_every_type());
    // The framework's common commands, then the program's.
    const std::vector<unsigned short> all = testsupport::registered_after_start();
    struct Case {
        bool background;
        MacroStatusType macro;
        std::string word;
        int result;
        int exitCode;
        std::vector<unsigned short> commands;
        bool glLoaded;
        bool macroRan;
    };
    const Case cases[] = {
        {true, kvMacroNone, "", 0, 1, all, true, true},
        {false, kvMacroRun, "", 0, 1, all, true, true},
        {true, kvMacroRun, "", 0, 1, all, true, true},
        {false, kvMacroNone, "", 1, 0, all, true, false},
        {false, kvMacroRecord, "", 1, 0, all, true, false},
        {false, kvMacroChange, "", 1, 0, all, true, false},
        {true, kvMacroNone, "CreatePrefixGroups", 0, 0, {7010}, false, false},
        {false, kvMacroRun, "createprefixgroups", 0, 0, {7010}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.background ? "background" : "foreground") + ", macro " +
                     std::to_string(c.macro) + ", word '" + c.word + "'");
        m_log.clear();
        {
            CZVApp app;
            app.SetCommandLine(
                Line(c.word.empty() ? std::vector<std::string>{} : std::vector{c.word}, kPrint));
            app.SetBackground(c.background);
            app.SetMacroStatus(c.macro);
            EXPECT_EQ(app.InitInstance(), c.result);
            EXPECT_EQ(app.ExitCode(), c.exitCode);
            EXPECT_EQ(platform::registeredCommandIds(), c.commands);
            EXPECT_EQ(xdll_dll_loaded("LEDGCORE") != 0, c.glLoaded);
            const kvTask* print = app.FindTask(kPrint);
            EXPECT_EQ(print != nullptr && print->EndCount() == 1, c.macroRan);
            EXPECT_EQ(m_log.contains("No options are stored for this command"), c.macroRan);
            EXPECT_EQ(app.MainWindow() != nullptr, c.result == 1);
        }
        platform::xdll_unregister_module("LEDGCORE");
    }
}

// The background run prints the stored choice through the hub into "output" in the company folder
// (text with --format text), names the file on standard output and exits 0.
TEST_F(UnattendedStart, TheBackgroundRunPrintsTheStoredChoice) {
    statementrun::build_company(m_company.folder());
    StoreRun({"BalSAccr.ZVD"});
    kvCommandLine line = Line({}, kPrint);
    line.format = "text";
    testing::internal::CaptureStdout();
    int result = -1;
    int exitCode = -1;
    {
        CZVApp app;
        app.SetCommandLine(line);
        result = app.InitInstance();
        exitCode = app.ExitCode();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(exitCode, 0) << m_log.text();
    const std::vector<std::string> files = OutputFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(out, m_company.folder() + "/output/" + files[0] + "\n");
    EXPECT_TRUE(files[0].ends_with(".txt")) << files[0];
    const std::string text = testsupport::readBytes(m_company.folder() + "/output/" + files[0]);
    EXPECT_NE(text.find("Balance Sheet"), std::string::npos) << text;
    EXPECT_NE(text.find(statementrun::kCompanyName), std::string::npos) << text;
    EXPECT_NE(text.find("Body of BalSAccr"), std::string::npos) << text;
    EXPECT_TRUE(m_boxes.asked().empty());
}

// Each way a background run can come to nothing exits 1 and logs why: the command's run names name
// designs that are gone, they name no design, or the command id has no task.
TEST_F(UnattendedStart, ARunThatPrintsNothingFails) {
    statementrun::build_company(m_company.folder());
    struct Case {
        const char* what;
        unsigned short id;
        std::vector<std::string> runNames;
        const char* logged;
    };
    const Case cases[] = {
        {"deleted design", kPrint, {"Gone.ZVD"}, "Nothing was printed."},
        {"no design", kPrint, {}, "The stored options name no statement design"},
        {"no task", 4242, {"BalSAccr.ZVD"}, "No task is registered under this command id."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        StoreRun(c.runNames);
        testing::internal::CaptureStdout();
        {
            CZVApp app;
            app.SetCommandLine(Line({}, c.id));
            EXPECT_EQ(app.InitInstance(), 0);
            EXPECT_EQ(app.ExitCode(), 1);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(m_log.contains(c.logged)) << m_log.text();
        EXPECT_TRUE(m_boxes.asked().empty());
        platform::xdll_unregister_module("LEDGCORE");
    }
}

// With a design changed and not saved, Print Statement asks first; No cancels the command (status
// 2) before the library is called, so nothing prints.
TEST_F(UnattendedStart, PrintStatementAsksFirstWhenADesignIsModified) {
    statementrun::build_company(m_company.folder());
    StoreRun({"BalSAccr.ZVD"});
    CZVApp app;
    app.SetCommandLine(Line({}, std::nullopt));
    ASSERT_EQ(app.InitInstance(), 1);
    DesignWindow* window = app.OpenDesignWindow(kPrint, "BalSAccr", false);
    ASSERT_NE(window, nullptr);
    window->SetModified();
    m_boxes.answer(IDNO);
    kvTask* print = app.FindTask(kPrint);
    ASSERT_NE(print, nullptr);
    print->Start();
    EXPECT_EQ(print->EndCount(), 1);
    EXPECT_EQ(print->GetStatus(), kvTaskStatusCancelled);
    ASSERT_EQ(m_boxes.asked().size(), 1u);
    EXPECT_EQ(m_boxes.asked()[0].text.rfind("There is an open design that has been modified.", 0), 0u);
    EXPECT_EQ(m_boxes.asked()[0].style, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_TRUE(m_log.entries().empty()) << m_log.text();
}

} // namespace
