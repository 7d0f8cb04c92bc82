// A store that cannot be read answers the I/O status and says why in the log: it never reads as a
// ledger without accounts.

#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

namespace {

// Stores one account, 1000, with one activity, so that a healthy store would have a row to fetch
// and an error cannot be mistaken for a ledger that is merely empty. The folder is returned by
// value, since the builder is gone once this returns.
std::string build_small(const testsupport::TempDir& dir) {
    testsupport::LedgerBuilder b(dir.file("company"));
    b.Key({0, 0, 0}, 4).Account("", "", "", "1000", "", "Cash", 1).Activity("1000", 0, 2025, 1, 500).Build();
    return b.Folder();
}

TEST(UnreadableStore, ACorruptCompanyStoreAnswersTheIoStatusAndLogsWhy) {
    testsupport::TempDir dir;
    const std::string folder = build_small(dir);
    // Overwrites the finished store with 4096 bytes of x, which lack the header a SQLite database
    // starts with, so the failure comes from the content and not from a missing file.
    testsupport::writeBytes(folder + "/company.sqlite", std::string(4096, 'x'));

    testsupport::RecordingLog log;
    kvioDataFile file(kvioFile::ReadOnly, kvioFile::Shared, 0, 0);
    EXPECT_EQ(file.PromptedOpen("GLM", 3, folder, 0, false, false, false), kvioStatus::IO_ERROR);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(log.contains("cannot be read"));

    // Objects handed the unopened file answer the I/O status too, and log it, on every fetch.
    auto accounts = ledgtest::account_cursor(&file);
    EXPECT_EQ(accounts->FetchFirst(false), kvioStatus::IO_ERROR);
    // The failed first fetch must not turn the next one into an end of list, which a caller would
    // take for a ledger without accounts.
    EXPECT_EQ(accounts->FetchNext(false), kvioStatus::IO_ERROR);
    auto prefixes = ledgtest::prefix_cursor(1, &file);
    EXPECT_EQ(prefixes->FetchGE(false), kvioStatus::IO_ERROR);
    auto entity = ledgtest::fiscal_entity();
    EXPECT_FALSE(entity->Open(3, "", 0));
    EXPECT_TRUE(log.contains("has no open GL master file"));
}

TEST(UnreadableStore, DamagedTablesAndValuesAnswerTheIoStatus) {
    struct Case {
        const char* what;
        const char* damage;
    };
    const Case cases[] = {
        {"the account table is gone", "DROP TABLE account"},
        {"an activity value is cut short", "UPDATE account SET activity = x'0100e907'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string folder = build_small(dir);
        {
            // This connection lives only in this block, so it is closed before the ledger is
            // opened on the damaged store.
            platform::SqliteDb db;
            ASSERT_TRUE(db.Open(folder + "/company.sqlite", platform::SqliteDb::Mode::ReadWrite));
            // With foreign keys on, SQLite deletes the rows of a table before dropping it, and
            // rows that refer to them could make that fail.
            ASSERT_TRUE(db.Exec("PRAGMA foreign_keys = OFF"));
            ASSERT_TRUE(db.Exec(c.damage)) << db.LastError();
        }
        testsupport::RecordingLog log;
        auto file = testsupport::open_ledger(folder);
        auto accounts = ledgtest::account_cursor(file.get());
        EXPECT_EQ(accounts->FetchFirst(false), kvioStatus::IO_ERROR);
        EXPECT_EQ(accounts->GetAccount().Text(), "");
        EXPECT_TRUE(log.contains("cannot be read"));
    }
}

TEST(UnreadableStore, AnEmptyReadableLedgerIsAnEmptyLedger) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    b.Build();
    testsupport::RecordingLog log;
    auto file = testsupport::open_ledger(b.Folder());
    auto accounts = ledgtest::account_cursor(file.get());
    // Having no accounts is a normal end, AT_END and not IO_ERROR, and the empty log below shows
    // that nothing was reported as a fault.
    EXPECT_EQ(accounts->FetchFirst(false), kvioStatus::AT_END);
    auto entity = ledgtest::fiscal_entity();
    EXPECT_TRUE(entity->Open(1, "", 0));
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
