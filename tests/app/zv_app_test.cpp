/*
 * Starts the program's application object with different command lines and compares the result,
 * flags, registered commands and files on disk with what the first word should bring. Other tests
 * run the prefix-group task by itself and check that the GL module loads, reads a ledger and is
 * released after a failed load. The template folder, the module registry and the command registry
 * outlive a single test object, so fixture and tests put them back after use. SetCommandLine has
 * to come before InitInstance, since the words decide which path the start takes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/setup_prefix_grps_task.h"
#include "app/zv_app.h"
#include "gl/account_cursor.h"
#include "gl/glm_data_file.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/company.h"
#include "platform/core/dll_loader.h"
#include "platform/core/kv_command.h"
#include "platform/core/plugin_registry.h"
#include "platform/ledgcore_api.h"
#include "tests/app/default_designs_fixture.h"
#include "tests/app/program_commands.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

std::vector<std::string> group_names(const PrefixGrpCollection& groups) {
    std::vector<std::string> names;
    for (const PrefixGrp& group : groups.m_prefixGrps) {
        names.push_back(group.GetPrefixGrpName());
    }
    return names;
}

// GoogleTest builds a new fixture object for each test, so the company and template folders start
// fresh; what is registered or set outside the object has to be undone in TearDown.
class ZVApp : public testing::Test {
protected:
    void SetUp() override {
        // A start without a batch word shows the main window.
        testsupport::ensureApplication();
        platform::setMiscellaneousFolder(m_templates.path());
    }
    void TearDown() override {
        platform::setMiscellaneousFolder("");
        // Drops a GL module that a start may have brought in, so the next test begins with nothing
        // registered under this name.
        platform::xdll_unregister_module("LEDGCORE");
    }

    kvCommandLine Line(std::vector<std::string> words) const {
        kvCommandLine line;
        line.program = "zv";
        line.company = m_company.folder();
        line.words = std::move(words);
        return line;
    }

    testsupport::TempCompany m_company;
    testsupport::TempDir m_templates;
    testsupport::RecordingLog m_log;
    testsupport::ScriptedMessageBox m_boxes;
};

TEST_F(ZVApp, IsTheProgramsApplicationObject) {
    CZVApp app;
    EXPECT_EQ(KVGetApp(), &app);
    EXPECT_EQ(app.Name(), "Corvalo");
    EXPECT_EQ(app.AppCode(), "ZV");
    EXPECT_EQ(app.Version(), "13.1.24");
    EXPECT_EQ(app.MinDataVersion(), "");
}

// Only the first word counts, in any case. A batch word runs its one task and registers nothing
// else; any other start registers the framework's common commands and the program's commands and
// shows the main window.
TEST_F(ZVApp, TheFirstWordChoosesTheStart) {
    defaults::build_ledger(m_company.folder(), 1, defaults::chart_of_every_type());
    defaults::write_templates(m_company, m_templates.path());
    struct Case {
        std::vector<std::string> words;
        int result;
        bool designs;
        bool groups;
        std::vector<unsigned short> commands;
    };
    // What the framework's own start registers (its list is checked in the platform's tests), then
    // the program's commands.
    const std::vector<unsigned short> common = testsupport::registered_after_start();
    // Each row gives the words, the InitInstance result, the two flags and the command ids
    // expected. The second row shows the first word winning: CREATEDESIGNS followed by
    // CreatePrefixGroups writes designs and no groups. The fifth shows that a batch word in second
    // place is not looked at.
    const Case cases[] = {
        {{"createdesigns"}, 0, true, false, {1011}},
        {{"CREATEDESIGNS", "CreatePrefixGroups"}, 0, true, false, {1011}},
        {{"CreatePrefixGroups"}, 0, false, true, {7010}},
        {{"createprefixgroups", "CreateDesigns"}, 0, false, true, {7010}},
        {{"Other", "CreateDesigns"}, 1, false, false, common},
        {{}, 1, false, false, common},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? std::string("no word") : c.words[0]);
        // The cases share one company, so both kinds of output are cleared first; otherwise a file
        // from an earlier row would make the existence checks below pass or fail for the wrong
        // start.
        std::filesystem::remove_all(m_company.typeFolder("ZVD"));
        std::filesystem::create_directories(m_company.typeFolder("ZVD"));
        std::filesystem::remove(m_company.typeFile("ZVP", "PREFIXES.ZVP"));
        {
            // The inner scope destroys the application before the check that no command ids
            // remain, which shows that its registrations end with it.
            CZVApp app;
            app.SetCommandLine(Line(c.words));
            // A result of 1 goes with a main window. A finished batch run answers 0 although it
            // succeeded, so success has to be read from ExitCode.
            EXPECT_EQ(app.InitInstance(), c.result);
            EXPECT_EQ(app.ExitCode(), 0);
            EXPECT_EQ(app.CreateDesignsFlag(), c.designs);
            EXPECT_EQ(app.CreatePrefixGroupsFlag(), c.groups);
            EXPECT_EQ(app.IsBatchRun(), c.designs || c.groups);
            EXPECT_EQ(platform::registeredCommandIds(), c.commands);
            EXPECT_EQ(app.MainWindow() != nullptr, c.result == 1);
        }
        EXPECT_EQ(std::filesystem::exists(m_company.typeFile("ZVD", "IncSAccr.ZVD")), c.designs);
        EXPECT_EQ(std::filesystem::exists(m_company.typeFile("ZVP", "PREFIXES.ZVP")), c.groups);
        EXPECT_TRUE(platform::registeredCommandIds().empty());
        // Makes the next row start without the module that this row may have loaded.
        platform::xdll_unregister_module("LEDGCORE");
    }
}

TEST_F(ZVApp, ACompanyThatDoesNotOpenEndsTheStart) {
    testsupport::TempDir empty;
    kvCommandLine line = Line({"CreatePrefixGroups"});
    line.company = empty.file("none");
    CZVApp app;
    app.SetCommandLine(line);
    EXPECT_EQ(app.InitInstance(), 0);
    // InitInstance answers 0 here just as after a finished batch run; the exit code of 1 is what
    // tells the two apart. The flag stays false although its word was given, so the company is
    // opened before the word takes effect.
    EXPECT_EQ(app.ExitCode(), 1);
    EXPECT_FALSE(app.CreatePrefixGroupsFlag());
}

TEST_F(ZVApp, CreatePrefixGroupsLeavesTheOneExampleGroup) {
    {
        PrefixGrpCollection groups;
        groups.m_prefixGrps.emplace_back("North", "Northern divisions");
        groups.m_prefixGrps.emplace_back("South", "Southern divisions");
        ASSERT_EQ(groups.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
        // Saved twice so that the company already has a file with a history. The task must replace
        // North and South, and the generation level read back must be 1 whatever these two saves
        // left.
        ASSERT_EQ(groups.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
    }
    SetupPrefixGrpsTask task(true);
    task.Start();
    EXPECT_EQ(task.EndCount(), 1);
    EXPECT_EQ(task.GetStatus(), kvTaskStatusNone);
    PrefixGrpCollection::StatusType status = PrefixGrpCollection::kPrefixCannotRead;
    auto groups = PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", &status);
    ASSERT_TRUE(groups);
    EXPECT_EQ(group_names(*groups), std::vector<std::string>{"Example - All Prefixes"});
    const PrefixGrp& example = groups->m_prefixGrps[0];
    EXPECT_EQ(example.GetPrefixGrpDesc(), "Example - All Prefixes");
    EXPECT_EQ(example.GetConsolidationOpt(), 1);
    EXPECT_EQ(example.GetSelectionCriteria(), 0);
    EXPECT_EQ(groups->GetGenerationLevel(), 1);
}

TEST_F(ZVApp, CreatePrefixGroupsFailsWhenTheFileCannotBeWritten) {
    // The prefix-groups folder is a plain file, so nothing can be made in it.
    const std::string folder = m_company.typeFolder("ZVP");
    std::filesystem::remove_all(folder);
    testsupport::writeBytes(folder, "not a folder");
    SetupPrefixGrpsTask task(true);
    task.Start();
    EXPECT_EQ(task.EndCount(), 1);
    EXPECT_EQ(task.GetStatus(), kvTaskStatusEnded);
    EXPECT_TRUE(m_log.contains("Unable to write out the prefix groups"));
    // The blocking file must still hold its own text, so the failed task did not clear it out of
    // the way.
    EXPECT_EQ(testsupport::readBytes(folder), "not a folder");
}

TEST_F(ZVApp, TheGLModuleLoadsFromTheBuildAndTheCursorsReadTheLedger) {
    defaults::build_ledger(m_company.folder(), 1, {{"1000", 1}});
    // Empties the registry entry first, so that LoadGLModule has to find and load the module
    // itself.
    platform::xdll_unregister_module("LEDGCORE");
    CZVApp app;
    ASSERT_TRUE(app.LoadGLModule());
    GlmDataFile glm(41, kvioFile::ReadOnly, kvioFile::Shared);
    ASSERT_EQ(glm.getConstructorStatus(), GlmDataFile::kOpened);
    AccountCursor cursor(kvAlpha(""), &glm);
    // The ledger holds the single account 1000 of type 1, so the first fetch has just one row it
    // can return.
    ASSERT_EQ(cursor.FetchGE(false), kvioStatus::OK);
    EXPECT_EQ(cursor.GetAccount(), "1000");
    EXPECT_EQ(cursor.GetAccountType(), 1);
}

// A module that does not load, or loads but is not the GL module, answers false and is released.
TEST_F(ZVApp, AFailedGLModuleLoadIsReleased) {
    // The first pass has no module called NOTGL; the second registers one with an empty function
    // table, so the load succeeds but the needed factory is not there.
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "not the GL module" : "no such module");
        // The call hands back the name it replaces, which is restored at the end of each pass;
        // without that the last check would still look for NOTGL.
        const std::string previous =
            platform::setApplicationModule("GL", "NOTGL", ledgcore::kNewAccountCursor);
        if (registered) {
            platform::xdll_register_module("NOTGL", {});
        }
        EXPECT_FALSE(load_gl_module());
        // A load count of 0 shows that the failed attempt kept no hold on the module, also in the
        // pass where it had been loaded.
        EXPECT_EQ(xdll_dll_loaded("NOTGL"), 0);
        platform::setApplicationModule("GL", previous, ledgcore::kNewAccountCursor);
    }
    EXPECT_TRUE(load_gl_module());
}

} // namespace
