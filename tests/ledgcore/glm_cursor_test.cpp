// The GL master file's own cursor, as the program walks and checks typed accounts.

#include "platform/kvio/kvio_cursor.h"
#include "platform/kvio/kvio_record_guard.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

namespace {

// The accounts are added out of key order, so the order seen in the walks comes from the key and
// not from insertion.
TEST(GlmCursor, WalksAccountsAndBaseAccountsAndPassesOverRefusedOnes) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    b.Key({2, 0, 0}, 4).Prefix("01").Prefix("02");
    b.Account("02", "", "", "1000", "", "Cash two", 1).Account("01", "", "", "2000", "", "Payables", 3);
    b.Account("01", "", "", "1000", "", "Cash one", 1);
    b.Build();
    auto file = testsupport::open_ledger(b.Folder());

    kvioCursor accounts(*file, kvioCursor::kAccountKey);
    std::vector<std::string> seen;
    for (int s = accounts.FetchFirst(false); s == kvioStatus::OK; s = accounts.FetchNext(false)) {
        seen.push_back(accounts.Get("AACCT") + " " + accounts.Get("BSBASE"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"011000 1000", "012000 2000", "021000 1000"}));
    // SetKey only sets the key to look for; the fetch that follows does the search. FetchEQ wants
    // an exact match, and a miss also empties the record, so the title of the last hit is not left
    // behind.
    accounts.SetKey("011000");
    ASSERT_EQ(accounts.FetchEQ(false), kvioStatus::OK);
    EXPECT_EQ(accounts.Get("ATITLE"), "Cash one");
    accounts.SetKey("019999");
    EXPECT_EQ(accounts.FetchEQ(false), kvioStatus::NOT_FOUND);
    EXPECT_EQ(accounts.Get("AACCT"), "");

    // On this key the cursor visits distinct base accounts: the two accounts on 1000 appear once.
    // An empty key with FetchGE starts at the first one.
    kvioCursor bases(*file, kvioCursor::kBaseAccountKey);
    bases.SetKey("");
    ASSERT_EQ(bases.FetchGE(false), kvioStatus::OK);
    EXPECT_EQ(bases.Get("BSBASE"), "1000");
    EXPECT_EQ(bases.FetchNext(false), kvioStatus::OK);
    EXPECT_EQ(bases.Get("BSBASE"), "2000");
    EXPECT_EQ(bases.FetchNext(false), kvioStatus::AT_END);

    // The guard returns true for a prefix to be refused. It is set globally and not on one cursor,
    // so it is cleared before the checks below. Walks pass over refused accounts, and a direct
    // fetch reports them as not found, just like missing ones.
    platform::set_prefix_guard([](int, const std::string& key) { return key == "01"; });
    seen.clear();
    for (int s = accounts.FetchFirst(false); s == kvioStatus::OK; s = accounts.FetchNext(false)) {
        seen.push_back(accounts.Get("AACCT"));
    }
    accounts.SetKey("011000");
    const int refused = accounts.FetchEQ(false);
    platform::set_prefix_guard({});
    EXPECT_EQ(seen, (std::vector<std::string>{"021000"}));
    EXPECT_EQ(refused, kvioStatus::NOT_FOUND);

    // An unsupported key number is not reported on construction but by the first fetch.
    kvioCursor unknown(*file, 3);
    EXPECT_EQ(unknown.FetchFirst(false), kvioStatus::IO_ERROR);
}

} // namespace
