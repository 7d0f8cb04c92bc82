/*
 * Checks the built program from the outside: each test starts a copy of it and judges the exit
 * code, the two output streams and the files it leaves in a temporary company folder. Three codes
 * are told apart: 0 for a command that worked, 1 for one that failed and 2 for a command line that
 * was not accepted. SetUp has to place the copy before Run can start it, and a test that expects
 * designs writes the ledger and the templates first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/accumulator_collection.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/file_names.h"
#include "tests/app/child_process.h"
#include "tests/app/default_designs_fixture.h"
#include "tests/support/temp_company.h"

namespace {

using childprocess::Outcome;

// The program run as a child process from a copy of it in a tree shaped like the install, so that
// its templates are the ones the test writes (share/zv beside its bin/). No display: DISPLAY and
// QT_QPA_PLATFORM are taken out of its environment.
class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_install.file("bin"));
        std::filesystem::create_directories(m_install.file("share/zv"));
        // This overload throws on failure, so a missing program fails the test here and not later
        // as an unexplained exit code.
        std::filesystem::copy_file(ZV_PROGRAM, m_install.file("bin/zv"));
    }

    // Blocks until the child has ended. A crash or a timeout gives -1, which no test here expects,
    // so it cannot pass for a real answer.
    Outcome Run(const std::vector<std::string>& args) const {
        return childprocess::run(m_install.file("bin/zv"), args);
    }
    std::vector<std::string> Designs() const { return platform::listFiles(m_company.typeFolder("ZVD"), "*"); }

    testsupport::TempCompany m_company;
    testsupport::TempDir m_install;
};

// The command word is written in odd capitals and must still be accepted.
TEST_F(CommandLine, CreateDesignsWritesTheDesignsFromTheLedger) {
    defaults::build_ledger(m_company.folder(), 1, defaults::chart_of_every_type());
    defaults::write_templates(m_company, m_install.file("share/zv"));
    const Outcome outcome = Run({"--company", m_company.folder(), "createDESIGNS"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(Designs().size(), 4u);
    // The GL module was loaded: the accumulator holds the ledger's income ranges.
    AccumulatorCollection accums;
    ASSERT_EQ(accums.m_accumulators.size(), 1u);
    EXPECT_EQ(accums.m_accumulators[0]->m_acctRanges.size(), 4u);
}

TEST_F(CommandLine, AFailedCreationExitsOne) {
    defaults::build_ledger(m_company.folder(), 1, defaults::chart_of_every_type());
    // No templates.
    const Outcome outcome = Run({"--company", m_company.folder(), "CreateDesigns"});
    // The command line itself was in order, so the code is 1 and not the 2 of a usage error.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("Unable to read the default income statement template."), std::string::npos)
        << outcome.err;
    EXPECT_TRUE(Designs().empty());
}

TEST_F(CommandLine, CreatePrefixGroupsWritesTheExampleGroupOrExitsOne) {
    Outcome outcome = Run({"--company", m_company.folder(), "CreatePrefixGroups", "CreateDesigns"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    PrefixGrpCollection::StatusType status = PrefixGrpCollection::kPrefixCannotRead;
    auto groups = PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", &status);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->m_prefixGrps.size(), 1u);
    EXPECT_EQ(groups->m_prefixGrps[0].GetPrefixGrpName(), "Example - All Prefixes");
    EXPECT_TRUE(Designs().empty()); // the second word is not looked at

    // A plain file takes the place of the folder, so nothing can be written below that path.
    std::filesystem::remove_all(m_company.typeFolder("ZVP"));
    testsupport::writeBytes(m_company.typeFolder("ZVP"), "not a folder");
    outcome = Run({"--company", m_company.folder(), "CreatePrefixGroups"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("Unable to write out the prefix groups"), std::string::npos) << outcome.err;
}

TEST_F(CommandLine, UsageErrorsExitTwo) {
    const std::vector<std::vector<std::string>> cases{
        {"CreateDesigns"},
        {"CreatePrefixGroups"},
        {"--background", "1103"},
        {"--company"},
        {"--company", m_company.folder(), "--output"},
        {"--company", m_company.folder(), "--unknown", "CreateDesigns"},
        {"--company", m_company.folder(), "--background", "many"},
        {"--company", m_company.folder(), "--background", "1103", "--format", "doc"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_NE(outcome.err.find("Usage: zv"), std::string::npos) << outcome.err;
        // Usage after an error belongs on the error stream only; --help, tested below, prints it
        // on the standard output.
        EXPECT_TRUE(outcome.out.empty());
    }
    // A refused command line must not have done part of its work.
    EXPECT_FALSE(std::filesystem::exists(m_company.typeFile("ZVP", "PREFIXES.ZVP")));
}

TEST_F(CommandLine, HelpAndVersionNeedNoDisplay) {
    Outcome outcome = Run({"--help"});
    EXPECT_EQ(outcome.exitCode, 0);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(outcome.out.rfind("Usage: zv", 0), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find("CreatePrefixGroups"), std::string::npos);
    outcome = Run({"--version"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "zv 13.1.24\n");
}

} // namespace
