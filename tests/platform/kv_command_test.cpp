/*
 * Checks how commands are found by id, how a task's run becomes an exit status, and how the
 * command line is taken apart. Constructing a task or action enters it in a registry that the
 * app's lookups read, and destroying it takes it out, so the tests use scopes to end lifetimes and
 * then look at the registry. A run goes from Start through an optional SetStatus to End, and
 * RunTask judges the outcome. Scripted choosers and message boxes get their answers before Start,
 * since the task asks while Start is running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/company.h"
#include "platform/core/kv_main_app.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

class CountingAction : public kvAction {
public:
    explicit CountingAction(unsigned short id) : kvAction("Counting", id) {}
    void Invoke() override { ++invoked; }
    int invoked = 0;
};

// A task whose body ends it as often as it is told to, with the status it is told to end with.
class ScriptedTask : public kvTask {
public:
    ScriptedTask(unsigned short id, short status, int ends)
        : kvTask("Scripted", 4, id, 0, {}, {}), m_status(status), m_ends(ends) {}
    void Start() override {
        // The base Start comes first because it resets the status and the end count; a status set
        // before it would be lost.
        kvTask::Start();
        if (m_status != 0) {
            SetStatus(m_status);
        }
        for (int i = 0; i < m_ends; ++i) {
            // Ending with 0 leaves a status set earlier in place, which is why the cancelled case
            // still exits with 1.
            End(0);
        }
    }

private:
    short m_status;
    int m_ends;
};

TEST(CommandRegistry, CommandsAreFoundUnderTheirIdsWhileTheyLive) {
    kvMainApp app("zv", "ZV", "1", "");
    {
        // The task is not handed to the app; being constructed is enough for the app to find it.
        kvTask task("Task", 4, 6101, 0, {}, {});
        CountingAction action(6102);
        task.SetDescription("Runs something");
        EXPECT_EQ(app.FindTask(6101), &task);
        EXPECT_EQ(app.FindAction(6102), &action);
        EXPECT_EQ(task.Description(), "Runs something");
        // A task is no action and an action no task.
        EXPECT_EQ(app.FindAction(6101), nullptr);
        EXPECT_EQ(app.FindTask(6102), nullptr);
        {
            // Under a shared id each kind finds its own.
            CountingAction sameId(6101);
            EXPECT_EQ(app.FindTask(6101), &task);
            EXPECT_EQ(app.FindAction(6101), &sameId);
        }
        // The inner action is gone, and its removal left the task with the same id registered.
        EXPECT_EQ(platform::registeredCommandIds(), (std::vector<unsigned short>{6101, 6102}));
    }
    EXPECT_EQ(app.FindTask(6101), nullptr);
    EXPECT_EQ(app.FindAction(6102), nullptr);
    EXPECT_TRUE(platform::registeredCommandIds().empty());
}

// A run's status decides the exit status; a run that does not end exactly once is a failure, and
// every start begins a new run.
TEST(CommandRegistry, RunTaskMapsTheStatusToTheExitStatus) {
    struct Case {
        const char* what;
        short status;
        int ends;
        int exitCode;
    };
    const Case cases[] = {
        {"finished", 0, 1, 0},
        {"cancelled", kvTaskStatusCancelled, 1, 1},
        {"failed", kvTaskStatusEnded, 1, 1},
        {"never ended", 0, 0, 1},
        {"ended twice", 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RecordingLog log;
        kvMainApp app("zv", "ZV", "1", "");
        app.NewCommand<ScriptedTask>(6103, c.status, c.ends);
        EXPECT_EQ(app.RunTask(6103), c.exitCode);
        // The second run must give the same result. If ends were added up across runs, the
        // "finished" case would reach two here and turn into a failure.
        EXPECT_EQ(app.RunTask(6103), c.exitCode);
        EXPECT_EQ(app.ExitCode(), c.exitCode);
        EXPECT_EQ(app.FindTask(6103)->EndCount(), c.ends);
        // A run that never ends fails too, but without this log message.
        EXPECT_EQ(log.contains("more than once"), c.ends > 1);
    }
    kvMainApp app("zv", "ZV", "1", "");
    EXPECT_EQ(app.RunTask(6104), 1); // nothing registered under the id
}

// A non-zero code given to End becomes the status, and the next Start clears both the status and
// the ended mark.
TEST(CommandRegistry, EndWithACodeSetsTheStatus) {
    kvTask task("Task", 4, 6105, 0, {}, {});
    task.Start();
    task.End(kvTaskStatusEnded);
    EXPECT_EQ(task.GetStatus(), kvTaskStatusEnded);
    task.Start();
    EXPECT_EQ(task.GetStatus(), kvTaskStatusNone);
    EXPECT_FALSE(task.Ended());
}

TEST(CommandRegistry, CommonCommandsAreTheAppsUntilDeleted) {
    // The optional lets the test destroy the app before its own end and then check that the
    // registry is empty.
    std::optional<kvMainApp> app;
    app.emplace("zv", "ZV", "1", "");
    app->NewCommonCommands(false);
    const std::vector<unsigned short> ids = platform::registeredCommandIds();
    // Menu order: File, Edit, Tools, Window, Help.
    EXPECT_EQ(
        ids, (std::vector<unsigned short>{1210, 1230, 1240, 1100, 1110, 1130, 1140, 1150, 1155, 1999, 2040,
                                          2050, 2010, 2020, 2030, 7110, 7120, 7130, 7200, 7400, 7500, 8010,
                                          8020, 8030, 9010, 9020, 9100, 9120, 9110, 9210, 9220, 9230, 9999}));
    ASSERT_NE(app->FindTask(1110), nullptr);
    ASSERT_NE(app->FindTask(1100), nullptr);
    ASSERT_NE(app->FindAction(2030), nullptr);
    app->DeleteCommand(app->FindTask(1110));
    EXPECT_EQ(app->FindTask(1110), nullptr);

    // The window commands go to the handler the user interface installs; without one they are off.
    class RecordingHandler : public platform::CommonCommandHandler {
    public:
        std::vector<unsigned short> invoked;
        bool IsEnabled(unsigned short id) const override { return id != 2020; }
        void Invoke(unsigned short id) override { invoked.push_back(id); }
    };
    EXPECT_FALSE(app->FindAction(2010)->IsEnabled());
    RecordingHandler handler;
    platform::CommonCommandHandler* previous = platform::setCommonCommandHandler(&handler);
    EXPECT_TRUE(app->FindAction(2010)->IsEnabled());
    // The handler is asked about each id by itself: this one refuses 2020 and allows 2010.
    EXPECT_FALSE(app->FindAction(2020)->IsEnabled());
    app->FindAction(2010)->Invoke();
    app->FindAction(1999)->Invoke();
    // The handler is a local object, so the previous one is put back before it goes out of scope.
    platform::setCommonCommandHandler(previous);
    EXPECT_EQ(handler.invoked, (std::vector<unsigned short>{2010, 1999}));
    app.reset();
    EXPECT_TRUE(platform::registeredCommandIds().empty());
}

// Open Company takes the folder its chooser gives; no choice cancels, a folder that is no company
// fails and leaves the current one. New Company is never enabled and makes nothing.
TEST(CommandRegistry, TheFolderTasksOpenTheChosenCompanyAndNeverMakeOne) {
    testsupport::TempCompany existing;
    testsupport::TempDir place;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ScriptedChooser chooser;
    {
        kvNewFolderTask make;
        EXPECT_FALSE(make.IsEnabled());
        // Starting the disabled task anyway still ends the run exactly once, as failed, and no
        // chooser appears.
        make.Start();
        EXPECT_EQ(make.GetStatus(), kvTaskStatusEnded);
        EXPECT_EQ(make.EndCount(), 1);
        EXPECT_TRUE(chooser.asked().empty());
    }
    {
        kvOpenFolderTask open;
        chooser.cancel();
        open.Start();
        EXPECT_EQ(open.GetStatus(), kvTaskStatusCancelled);
        // The temporary company is the current one from the start, and a cancelled choice keeps
        // it.
        EXPECT_EQ(platform::currentCompany()->folder(), existing.folder());
        // The path lies in an existing temporary folder, but nothing has been created there. The
        // message box that reports the failure needs its answer queued before Start.
        chooser.choose(place.file("nothing here"));
        boxes.answer(IDOK);
        open.Start();
        EXPECT_EQ(open.GetStatus(), kvTaskStatusEnded);
        // This is the second run of the same task object, so a count of 1 shows that counting
        // starts afresh.
        EXPECT_EQ(open.EndCount(), 1);
        EXPECT_EQ(platform::currentCompany()->folder(), existing.folder());
        // One question for each of the two starts; the chooser opens at the current company's
        // folder.
        ASSERT_EQ(chooser.asked().size(), 2U);
        EXPECT_EQ(chooser.asked()[0].title, "Open Company");
        EXPECT_EQ(chooser.asked()[0].kind, platform::ChooserKind::Folder);
        EXPECT_EQ(chooser.asked()[0].folder, existing.folder());
    }
}

TEST(CommandLineSwitches, TheFrameworksSwitchesAreTakenOut) {
    // "--" ends the switches, so "--second" after it is kept as a plain word instead of being
    // refused as unknown.
    std::vector<std::string> args{"zv",   "--company", "/data/acme", "--background", "1103", "--output",
                                  "/out", "--format",  "pdf",        "First",        "--",   "--second"};
    kvCommandLine line;
    std::string error;
    ASSERT_TRUE(parse_command_line(args, line, error)) << error;
    EXPECT_EQ(line.program, "zv");
    EXPECT_EQ(line.company, "/data/acme");
    EXPECT_EQ(line.background, std::optional<unsigned short>(1103));
    EXPECT_EQ(line.output, "/out");
    EXPECT_EQ(line.format, "pdf");
    EXPECT_EQ(line.words, (std::vector<std::string>{"First", "--second"}));

    kvMainApp app("zv", "ZV", "1", "");
    app.SetCommandLine(line);
    EXPECT_TRUE(app.InBackground());
    // The program name counts as argument 0, so two remaining words make three and "First" is at
    // index 1.
    EXPECT_EQ(app.ArgCount(), 3);
    EXPECT_EQ(app.ArgValue()[1], "First");
}

TEST(CommandLineSwitches, UsageErrors) {
    // Refused are a switch without its value, an unknown switch, an unsupported format and a bad
    // id. Ids must be whole numbers from 1 to 65535: 65536 does not fit an unsigned short, and
    // "12x" is not cut down to 12.
    const std::vector<std::vector<std::string>> cases{
        {"zv", "--company"},
        {"zv", "--output"},
        {"zv", "--nonsense"},
        {"zv", "--background", "0"},
        {"zv", "--background", "65536"},
        {"zv", "--background", "12x"},
        {"zv", "--format", "html"},
    };
    for (const auto& args : cases) {
        kvCommandLine line;
        std::string error;
        EXPECT_FALSE(parse_command_line(args, line, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
