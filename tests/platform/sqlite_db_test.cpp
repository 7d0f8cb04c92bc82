// The indexed-file layer's status-answering view of the company store.

#include "platform/kvio/sqlite_db.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_company.h"

namespace {

// All four cases share one connection and expect four different messages, so a LastError left over
// from the case before would be caught.
TEST(SqliteDb, FailuresAnswerFalseWithSqlitesOwnReason) {
    testsupport::TempDir dir;
    platform::SqliteDb db;
    ASSERT_TRUE(db.Open(dir.file("store.sqlite"), platform::SqliteDb::Mode::Create)) << db.LastError();
    ASSERT_TRUE(db.Exec("CREATE TABLE t (k TEXT PRIMARY KEY, n INTEGER NOT NULL)"));

    struct Case {
        const char* what;
        std::function<bool()> run;
        const char* reason;
    };
    // The statements inside these lambdas are temporaries, destroyed when the lambda returns.
    // LastError is read after that, so the reason has to outlive the statement that failed.
    const Case cases[] = {
        {"bad SQL text", [&] { return db.Exec("NOT SQL"); }, "near \"NOT\": syntax error"},
        {"a statement that does not prepare", [&] { return db.Prepare("SELECT nope FROM t").Valid(); },
         "no such column: nope"},
        {"a constraint",
         [&] { return db.Prepare("INSERT INTO t (k, n) VALUES (?1, NULL)").Bind(1, "a").Run(); },
         "NOT NULL constraint failed: t.n"},
        // A value bound to a parameter the statement lacks fails the step rather than running the
        // statement with the parameter left NULL.
        {"a parameter the statement lacks",
         [&] { return db.Prepare("INSERT INTO t (k, n) VALUES (?1, 1)").Bind(1, "b").Bind(2, 7).Run(); },
         "column index out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.run());
        EXPECT_EQ(db.LastError(), c.reason);
    }
    // An aggregate yields one row even for an empty table, so Row must succeed here. A count of 0
    // proves that neither failed insert left a row, such as ("b", 1) from the last case.
    platform::SqliteStmt count = db.Prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(count.Row());
    EXPECT_EQ(count.Int(0), 0);
}

TEST(SqliteDb, AFileThatIsNoDatabaseDoesNotOpen) {
    testsupport::TempDir dir;
    // SQLite opens a file lazily and would accept an empty one as a new database. The file is
    // therefore filled with junk, and Open has to read from it to refuse it.
    testsupport::writeBytes(dir.file("junk.sqlite"), std::string(4096, 'x'));
    platform::SqliteDb db;
    EXPECT_FALSE(db.Open(dir.file("junk.sqlite"), platform::SqliteDb::Mode::ReadOnly));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.LastError(), "file is not a database");
}

TEST(SqliteDb, RunKeepsTheBoundValuesAndResetClearsThem) {
    testsupport::TempDir dir;
    platform::SqliteDb db;
    ASSERT_TRUE(db.Open(dir.file("store.sqlite"), platform::SqliteDb::Mode::Create));
    ASSERT_TRUE(db.Exec("CREATE TABLE t (n INTEGER)"));
    platform::SqliteStmt insert = db.Prepare("INSERT INTO t (n) VALUES (?1)");
    ASSERT_TRUE(insert.Bind(1, 5).Run());
    // No new Bind: the second run must store 5 again.
    ASSERT_TRUE(insert.Run());
    // After Reset the parameter is unbound, which SQLite treats as NULL; the column allows NULL,
    // so the third run still succeeds.
    insert.Reset();
    ASSERT_TRUE(insert.Run());
    platform::SqliteStmt rows = db.Prepare("SELECT n FROM t ORDER BY rowid");
    std::vector<std::string> seen;
    while (rows.Row()) {
        seen.push_back(rows.IsNull(0) ? "NULL" : std::to_string(rows.Int(0)));
    }
    // The loop ends on any false Row, so Failed is what tells the normal end of the rows from an
    // error.
    EXPECT_FALSE(rows.Failed());
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "5", "NULL"}));
}

} // namespace
