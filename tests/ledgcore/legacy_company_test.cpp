// Company folders written before all schema versions lived in one table still open, read and take
// new rows; whichever part opens them first moves the old versions over.

#include "ledgcore/ledger_writer.h"
#include "platform/core/account_key.h"
#include "platform/core/company.h"
#include "platform/core/database.h"
#include "platform/kvio/sqlite_db.h"
#include "platform/security/record_security.h"
#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/admin_tool.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/legacy_company.h"
#include "tests/support/operator_override.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

// Reads every account key in cursor order through a file of its own. Any status but OK ends the
// walk, an error as much as the end of the data, so a failed read shows up as a short list. The
// file is declared before the cursor and so outlives it.
std::vector<std::string> account_keys(const std::string& folder) {
    auto file = testsupport::open_ledger(folder);
    auto cursor = ledgtest::account_cursor(file.get());
    std::vector<std::string> keys;
    for (auto status = cursor->FetchFirst(false); status == kvioStatus::OK;
         status = cursor->FetchNext(false)) {
        keys.push_back(cursor->GetAccount().Text());
    }
    return keys;
}

// The query yields a row only when the table exists, so the result of step is the answer.
bool has_table(platform::Database& db, const char* name) {
    return db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1").bind(1, name).step();
}

TEST(LegacyCompany, TheFirstOpenerMovesTheOldVersionsIntoTheOneTable) {
    struct Case {
        const char* opener;
        // Returns nothing, because ASSERT_TRUE can only be used in a function returning void. A
        // failure in it leaves the lambda, not the test, and the checks below still run.
        std::function<void(const std::string&)> open;
        int kvioVersion; // the company service leaves the framework's tables as they are
    };
    const Case cases[] = {
        {"the company service",
         [](const std::string& folder) {
             std::string why;
             ASSERT_TRUE(platform::Company::open(folder, &why)) << why;
         },
         1},
        {"the ledger's schema (the data tool)",
         [](const std::string& folder) {
             // Runs over a folder that already holds a ledger. The checks on account 1000 and on
             // field AC below show that this neither loses the old rows nor adds them again.
             const ledgcore::Result added = ledgcore::init_company_ledger(folder, "Old company", 2025);
             ASSERT_TRUE(added) << added.error();
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // Each case gets a freshly written old company: once one opener has moved the versions,
        // there is nothing left for the next to move.
        testsupport::TempDir dir;
        const std::string folder = dir.file("old");
        testsupport::write_legacy_company(folder);
        c.open(folder);

        // Read-only, so that looking at the result cannot change the versions being checked.
        auto db = platform::Database::open(folder + "/" + platform::Company::kDatabaseName,
                                           platform::Database::Mode::ReadOnly);
        EXPECT_FALSE(has_table(*db, "kvio_schema"));
        EXPECT_EQ(db->schemaVersion("core"), 1);
        EXPECT_EQ(db->schemaVersion("kvio"), c.kvioVersion);
        // Version 2 dropped the record-security switch that company.sqlite used to hold.
        EXPECT_EQ(has_table(*db, "record_security"), c.kvioVersion < 2);
        EXPECT_EQ(db->schemaVersion("ledger"), 1);
        // The old rows are all there, none written twice.
        EXPECT_EQ(account_keys(folder), std::vector<std::string>{"1000"});
        platform::Statement fields = db->prepare("SELECT count(*) FROM gl_field_def WHERE code = 'AC'");
        ASSERT_TRUE(fields.step());
        EXPECT_EQ(fields.columnInt(0), 1);
    }
}

TEST(LegacyCompany, AnOldLedgerReadsAndTakesNewRows) {
    testsupport::TempDir dir;
    const std::string folder = dir.file("old");
    testsupport::write_legacy_company(folder);
    {
        // The company service opens the old folder first here; the block lets go of the company
        // before the ledger is read.
        std::string why;
        auto company = platform::Company::open(folder, &why);
        ASSERT_TRUE(company) << why;
        EXPECT_EQ(company->fileTypeFolder("ZVD"), folder + "/designs");
    }
    {
        // The cursor and its file are gone at the end of this block, before the store is opened
        // for writing.
        auto file = testsupport::open_ledger(folder);
        auto cursor = ledgtest::account_cursor(file.get());
        ASSERT_EQ(cursor->FetchFirst(false), kvioStatus::OK);
        EXPECT_EQ(cursor->GetAccount().Text(), "1000");
        EXPECT_EQ(cursor->GetTitle().Text(), "Cash");
        // Amounts are compared as whole hundredths: 50000 stands for 500.00.
        EXPECT_EQ(cursor->GetAccrYTDNet().Hundredths(), 50000);
    }
    // New rows go in as the data tool writes them: under the key definition the store holds.
    platform::SqliteDb db;
    ASSERT_TRUE(
        db.Open(folder + "/" + platform::Company::kDatabaseName, platform::SqliteDb::Mode::ReadWrite));
    ASSERT_TRUE(platform::xk_load_definition(db)) << db.LastError();
    ledgcore::LedgerWriter writer(db);
    // The braced list is evaluated in full, left to right, before the loop looks at its first
    // result. Begin, AddAccount, PostActivity and Commit are therefore all called, in that order,
    // even when an early one fails; the loop then reports the first failure.
    for (const ledgcore::Result& step :
         {writer.Begin(), writer.AddAccount("", "", "", "1100", "", "Receivables", "", 1, std::nullopt),
          writer.PostActivity("1100", 0, 2025, 1, 25000, 25000), writer.Commit()}) {
        ASSERT_TRUE(step) << step.error();
    }
    // The keys are read through a newly opened file, not through the writer's connection, so 1100
    // appears only because the commit reached the store.
    EXPECT_EQ(account_keys(folder), (std::vector<std::string>{"1000", "1100"}));
}

TEST(LegacyCompany, ANewCompanyKeepsNoSecondVersionTable) {
    testsupport::TempDir dir;
    const std::string folder = dir.file("new");
    const ledgcore::Result made = ledgcore::init_company(folder, "New company", 2025);
    ASSERT_TRUE(made) << made.error();
    auto db = platform::Database::open(folder + "/" + platform::Company::kDatabaseName,
                                       platform::Database::Mode::ReadOnly);
    EXPECT_FALSE(has_table(*db, "kvio_schema"));
    // Sorted by component, so the whole table can be compared at once; a missing, extra or
    // differently numbered component fails the test.
    platform::Statement versions =
        db->prepare("SELECT component, version FROM schema_version ORDER BY component");
    std::vector<std::pair<std::string, std::int64_t>> rows;
    while (versions.step()) {
        rows.emplace_back(versions.columnText(0), versions.columnInt(1));
    }
    EXPECT_EQ(rows,
              (std::vector<std::pair<std::string, std::int64_t>>{{"core", 1}, {"kvio", 2}, {"ledger", 1}}));
    EXPECT_FALSE(has_table(*db, "record_security"));
    EXPECT_FALSE(has_table(*db, "rls_file"));
}

// Rights kept the old way (security.sqlite at the top of the company folder, the switch on in
// company.sqlite) keep record security on and grant nothing until the data tool moves the store
// into its folder; the store then holds the switch, on, and the old grants count again.
TEST(LegacyCompany, OldRightsFailClosedUntilTheDataToolMovesThem) {
    testsupport::TempDir dir;
    const std::string folder = dir.file("old");
    testsupport::write_legacy_company(folder);
    // Added on top of the old company, so the folder must have been written first.
    testsupport::write_legacy_rights(folder);
    testsupport::ScopedOperator alice("alice");
    {
        // Rights once read are kept for the process, so they are dropped before the log starts
        // listening; the read below then happens anew and its message is caught.
        platform::record_security_flush();
        testsupport::RecordingLog log;
        const auto rights = platform::record_security_rights(folder);
        // The three answers together mean closed but not broken: the switch counts as on, the old
        // grant on 01 does not count, and the store is not reported as unreadable.
        EXPECT_TRUE(rights->Restricts("GLM"));
        EXPECT_FALSE(rights->Granted(1, "01"));
        EXPECT_FALSE(rights->Unreadable());
        EXPECT_TRUE(log.contains(folder + "/security.sqlite is where rights were kept before"));
    }
    // An ordinary grant is enough to start the move; no separate command is run for it. It adds 02
    // only, so 01 can be granted below only through the old rights.
    const testsupport::ToolResult moved =
        testsupport::run_admin_tool({"grant", folder, "alice", "1", "02", "02"});
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_FALSE(std::filesystem::exists(folder + "/security.sqlite"));
    // Without this the answer from before the move could be given again.
    platform::record_security_flush();
    const auto rights = platform::record_security_rights(folder);
    EXPECT_TRUE(rights->Restricts("GLM"));
    EXPECT_TRUE(rights->Granted(1, "01")) << "the old grant";
    EXPECT_TRUE(rights->Granted(1, "02")) << "the new one";
    // A prefix that neither the old nor the new grant names stays refused, so the move did not
    // simply open everything.
    EXPECT_FALSE(rights->Granted(1, "03"));
    platform::record_security_flush();
}

} // namespace
