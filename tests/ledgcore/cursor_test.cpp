// Cursor statuses, key order and the refusal of keys that differ only in case.

#include "platform/kvio/kvio_record_guard.h"
#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two prefix levels (A and B of 2 characters), 4-character base parts; prefixes in mixed case.
class LedgerCursors : public ::testing::Test {
protected:
    // Prefixes, accounts and partners go in out of key order, so a walk that returned them as
    // inserted would fail. The mixed case matters as well: by bytes "Ad" sorts before "ac", but
    // ignoring case "ac" comes first.
    void SetUp() override {
        testsupport::LedgerBuilder b(m_dir.file("company"));
        b.Key({2, 2, 0}, 4).Entity("", 2025, 1);
        b.Prefix("Ad", "", "", "Third").Prefix("AB", "", "", "First").Prefix("ac", "", "", "Second");
        b.Prefix("AB", "10").Prefix("ac", "10").Prefix("Ad", "10");
        b.Account("ac", "10", "", "1000", "", "Cash ac", 1);
        b.Account("Ad", "10", "", "1000", "", "Cash Ad", 1);
        b.Account("AB", "10", "", "1000", "", "Cash AB", 1);
        b.Account("AB", "10", "", "2000", "", "Payables AB", 3);
        b.BudgetType(1, "Original budget");
        // Just period 1 has an amount, so the annual total must equal it: 12345.
        std::array<std::int64_t, 13> periods{};
        periods[0] = 12345;
        b.Budget(2025, 1, "AB101000", 0, periods);
        b.Partner(5, "Five").Partner(2, "Two").Partner(9, "Nine");
        b.Build();
        m_folder = b.Folder();
        m_file = testsupport::open_ledger(m_folder);
    }

    // Collects the keys of one level in walk order, with their statuses if asked. A refused record
    // does not end the walk, so REFUSED continues the loop and its key is kept; another status
    // ends it.
    std::vector<std::string> WalkPrefixes(int level, std::vector<int>* statuses = nullptr) {
        auto c = ledgtest::prefix_cursor(level, m_file.get());
        std::vector<std::string> keys;
        for (int s = c->FetchFirst(false); s == kvioStatus::OK || s == kvioStatus::REFUSED;
             s = c->FetchNext(false)) {
            keys.push_back(c->GetPrefix().Text());
            if (statuses) {
                statuses->push_back(s);
            }
        }
        return keys;
    }

    // Stops at the first status that is not OK, so a refused account must be passed over inside
    // the cursor. If the cursor reported it instead, the accounts after it would be absent here.
    std::vector<std::string> WalkAccounts() {
        auto c = ledgtest::account_cursor(m_file.get());
        std::vector<std::string> keys;
        for (int s = c->FetchFirst(false); s == kvioStatus::OK; s = c->FetchNext(false)) {
            keys.push_back(c->GetAccount().Text());
        }
        return keys;
    }

    // Declared first so that it outlives the open file.
    testsupport::TempDir m_dir;
    // Kept so that a test can open the same store a second time for writing.
    std::string m_folder;
    std::unique_ptr<kvioDataFile> m_file;
};

TEST_F(LedgerCursors, KeysComeBackInCaseInsensitiveOrder) {
    EXPECT_EQ(WalkPrefixes(1), (std::vector<std::string>{"AB", "ac", "Ad"}));
    // A level 2 key carries its level 1 part in front, "AB" and "10" making "AB10".
    EXPECT_EQ(WalkPrefixes(2), (std::vector<std::string>{"AB10", "ac10", "Ad10"}));
    EXPECT_EQ(WalkAccounts(), (std::vector<std::string>{"AB101000", "AB102000", "ac101000", "Ad101000"}));
}

TEST_F(LedgerCursors, SeeksAnswerTheirStatuses) {
    auto a = ledgtest::prefix_cursor(1, m_file.get(), "AC");
    ASSERT_EQ(a->FetchEQ(false), kvioStatus::OK) << "an exact fetch ignores case";
    EXPECT_EQ(a->GetPrefix().Text(), "ac");
    EXPECT_EQ(a->GetDescription().Text(), "Second");
    EXPECT_EQ(a->FetchNext(false), kvioStatus::OK) << "a walk continues after an exact fetch";
    EXPECT_EQ(a->GetPrefix().Text(), "Ad");
    EXPECT_EQ(a->FetchNext(false), kvioStatus::AT_END);
    EXPECT_EQ(a->GetPrefix().Text(), "") << "no current record after the end";
    // Asking again at the end gives the same answer and does not start the walk over.
    EXPECT_EQ(a->FetchNext(false), kvioStatus::AT_END);

    struct Seek {
        const char* key;
        int (*fetch)(glpoIPrefixCursor&);
        int status;
        const char* found;
    };
    // A key that is merely the start of another, "a" for "AB", is no exact match. GT ignores case
    // too: "ab" equals the stored "AB", so the next key is "ac", and nothing comes after "AD".
    const Seek seeks[] = {
        {"zz", [](glpoIPrefixCursor& c) { return static_cast<int>(c.FetchEQ(false)); }, kvioStatus::NOT_FOUND,
         ""},
        {"a", [](glpoIPrefixCursor& c) { return static_cast<int>(c.FetchEQ(false)); }, kvioStatus::NOT_FOUND,
         ""},
        {"a", [](glpoIPrefixCursor& c) { return static_cast<int>(c.FetchGE(false)); }, kvioStatus::OK, "AB"},
        {"ab", [](glpoIPrefixCursor& c) { return static_cast<int>(c.FetchGT(false)); }, kvioStatus::OK, "ac"},
        {"AD", [](glpoIPrefixCursor& c) { return static_cast<int>(c.FetchGE(false)); }, kvioStatus::OK, "Ad"},
        {"AD", [](glpoIPrefixCursor& c) { return static_cast<int>(c.FetchGT(false)); }, kvioStatus::AT_END,
         ""},
        // Shorter keys come first: "b" lies before every 2-character key, "ABC" after them all.
        {"b", [](glpoIPrefixCursor& c) { return static_cast<int>(c.FetchGE(false)); }, kvioStatus::OK, "AB"},
        {"ABC", [](glpoIPrefixCursor& c) { return static_cast<int>(c.FetchGE(false)); }, kvioStatus::AT_END,
         ""},
    };
    for (const Seek& s : seeks) {
        SCOPED_TRACE(s.key);
        // A new cursor for each seek, so no result depends on where the last one stopped.
        auto c = ledgtest::prefix_cursor(1, m_file.get());
        c->SetPrefix(s.key);
        EXPECT_EQ(s.fetch(*c.get()), s.status);
        EXPECT_EQ(c->GetPrefix().Text(), s.found);
    }
}

TEST_F(LedgerCursors, ALevelTheKeyLacksIsAnEmptyWalk) {
    // The fixture's key gives its third part no characters. A walk or a GE then reports the end,
    // while an exact fetch reports a missing record.
    auto c = ledgtest::prefix_cursor(3, m_file.get());
    EXPECT_EQ(c->FetchFirst(false), kvioStatus::AT_END);
    EXPECT_EQ(c->FetchGE(false), kvioStatus::AT_END);
    EXPECT_EQ(c->FetchNext(false), kvioStatus::AT_END);
    EXPECT_EQ(c->FetchEQ(false), kvioStatus::NOT_FOUND);
}

TEST_F(LedgerCursors, AccountsBudgetsAndPartnersSeek) {
    auto a = ledgtest::account_cursor(m_file.get(), "ab101000");
    ASSERT_EQ(a->FetchEQ(false), kvioStatus::OK);
    EXPECT_EQ(a->GetAccount().Text(), "AB101000");
    EXPECT_EQ(a->GetTitle().Text(), "Cash AB");
    EXPECT_EQ(a->GetAccountType(), 1);
    // No account has this key. After the miss the getters must answer empty and zero, not the
    // amounts of the record read before.
    a->SetAccount("AB109999");
    EXPECT_EQ(a->FetchEQ(false), kvioStatus::NOT_FOUND);
    EXPECT_EQ(a->GetAccount().Text(), "");
    EXPECT_EQ(a->GetAccrCurrentBalance().Hundredths(), 0);
    // The miss leaves the key in place, so GE searches from "AB109999" and finds the first account
    // beyond the AB ones.
    EXPECT_EQ(a->FetchGE(false), kvioStatus::OK);
    EXPECT_EQ(a->GetAccount().Text(), "ac101000");

    auto budget =
        ledgtest::make<glpoIBudgetCursor>(ledgcore::new_budget_cursor(), glpoInterface::kBudgetCursor);
    budget->Open(m_file.get());
    budget->SetBudgetRecordKey(2025, 1, "ab101000");
    ASSERT_EQ(budget->FetchEQ(false), kvioStatus::OK);
    EXPECT_EQ(budget->GetAccrPeriodBudget(1).Hundredths(), 12345);
    EXPECT_EQ(budget->GetAccrAnnualAmount().Hundredths(), 12345);
    // The budget was built for basis 0 alone, so its cash side reads zero.
    EXPECT_EQ(budget->GetCashPeriodBudget(1).Hundredths(), 0);
    // Same account and year but another type: the type is part of the key, and the earlier 12345
    // must be gone after the miss.
    budget->SetBudgetRecordKey(2025, 2, "AB101000");
    EXPECT_EQ(budget->FetchEQ(false), kvioStatus::NOT_FOUND);
    EXPECT_EQ(budget->GetAccrPeriodBudget(1).Hundredths(), 0);

    auto partners =
        ledgtest::make<glpoIPartnerCursor>(ledgcore::new_partner_cursor(), glpoInterface::kPartnerCursor);
    // Open takes the starting number along with the file. Zero lies below the partners 2, 5 and 9,
    // so GE begins with the first.
    partners->Open(0L, m_file.get());
    std::vector<long> numbers;
    for (int s = partners->FetchGE(false); s == kvioStatus::OK; s = partners->FetchNext(false)) {
        numbers.push_back(partners->GetPartnerNumber().Value());
    }
    EXPECT_EQ(numbers, (std::vector<long>{2, 5, 9}));
    // The same cursor is opened again on a number between two partners; an exact fetch must not
    // slide on to 5.
    partners->Open(4L, m_file.get());
    EXPECT_EQ(partners->FetchEQ(false), kvioStatus::NOT_FOUND);
    EXPECT_EQ(partners->GetName().Text(), "");
}

// The record-security check (installed here directly) refuses prefix "ac": its prefix record
// answers 23 with the key alone, its accounts are passed over, never ending the walk.
TEST_F(LedgerCursors, ARefusedPrefixAnswers23AndItsAccountsAreSkipped) {
    // The check is global to the process. Removing it in the destructor covers an ASSERT that
    // leaves the test early; otherwise later tests would find prefix "ac" refused.
    struct Guard {
        Guard() {
            platform::set_prefix_guard([](int level, const std::string& key) {
                return platform::startsWithNoCase(key, "ac") && level >= 1;
            });
        }
        ~Guard() { platform::set_prefix_guard({}); }
    } guard;

    std::vector<int> statuses;
    EXPECT_EQ(WalkPrefixes(1, &statuses), (std::vector<std::string>{"AB", "ac", "Ad"}));
    // The refusal sits in the middle and the walk still reaches "Ad" with OK.
    EXPECT_EQ(statuses, (std::vector<int>{kvioStatus::OK, kvioStatus::REFUSED, kvioStatus::OK}));
    auto c = ledgtest::prefix_cursor(1, m_file.get(), "ac");
    ASSERT_EQ(c->FetchEQ(false), kvioStatus::REFUSED);
    EXPECT_EQ(c->GetPrefix().Text(), "ac");
    EXPECT_EQ(c->GetDescription().Text(), "") << "a refused prefix shows its key only";

    EXPECT_EQ(WalkAccounts(), (std::vector<std::string>{"AB101000", "AB102000", "Ad101000"}));
    auto a = ledgtest::account_cursor(m_file.get(), "ac101000");
    // A refused account answers as one that does not exist, unlike a refused prefix, which says
    // so.
    EXPECT_EQ(a->FetchEQ(false), kvioStatus::NOT_FOUND);
}

TEST_F(LedgerCursors, KeysThatDifferOnlyInCaseAreRefusedAndTheFileKeepsNothing) {
    struct Case {
        ledgcore::ImportKind kind;
        ledgcore::CsvTable table;
        int line;
        const char* reason;
    };
    // "ab" meets the stored "AB", and "AD101000" meets "Ad101000". Partner numbers have no case,
    // so 5 is a plain duplicate.
    const Case cases[] = {
        {ledgcore::ImportKind::Prefixes,
         ledgcore::CsvTable({"a", "description"}).Add({"ZZ", "new"}).Add({"ab", "dup"}), 3,
         "prefix ab exists already"},
        {ledgcore::ImportKind::Accounts,
         ledgcore::CsvTable({"a", "b", "base", "title", "account_type"})
             .Add({"Ad", "10", "3000", "Capital", "5"})
             .Add({"AD", "10", "1000", "Cash again", "1"}),
         3, "account AD101000 exists already"},
        {ledgcore::ImportKind::Partners,
         ledgcore::CsvTable({"number", "name"}).Add({"7", "Seven"}).Add({"5", "Again"}), 3,
         "partner 5 exists already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A second connection writes while the fixture's file stays open; the walks after the loop
        // read through the fixture's file.
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(m_folder + "/company.sqlite", platform::SqliteDb::Mode::ReadWrite));
        ledgcore::LedgerWriter writer(db);
        ledgcore::ImportError error;
        EXPECT_FALSE(writer.Import(c.kind, c.table, "rows.csv", error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
    }
    // "ZZ", "Ad103000" and partner 7 were the good rows; finding one of them would mean that part
    // of a refused file was stored.
    EXPECT_EQ(WalkPrefixes(1), (std::vector<std::string>{"AB", "ac", "Ad"}));
    EXPECT_EQ(WalkAccounts(), (std::vector<std::string>{"AB101000", "AB102000", "ac101000", "Ad101000"}));
    auto partners =
        ledgtest::make<glpoIPartnerCursor>(ledgcore::new_partner_cursor(), glpoInterface::kPartnerCursor);
    partners->Open(7L, m_file.get());
    EXPECT_EQ(partners->FetchEQ(false), kvioStatus::NOT_FOUND);
}

} // namespace

namespace {

TEST(CalendarImport, AGapOrOverlapInAnEntitysCalendarIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        bool ok;
    };
    // A period must begin on the day after the one before it ends, across years as well:
    // 2030-06-30 is followed by 2030-07-01, while 2030-07-02 leaves a day out. In the third case
    // the dates join up and just the period numbers run backwards.
    const Case cases[] = {
        {"two contiguous years",
         {{"", "2030", "1", "2029-07-01", "2030-06-30"}, {"", "2031", "1", "2030-07-01", "2031-06-30"}},
         true},
        {"a day missing between years",
         {{"", "2030", "1", "2029-07-01", "2030-06-30"}, {"", "2031", "1", "2030-07-02", "2031-06-30"}},
         false},
        {"periods out of order",
         {{"", "2030", "2", "2029-07-01", "2029-12-31"}, {"", "2030", "1", "2030-01-01", "2030-06-30"}},
         false},
        {"overlapping periods",
         {{"", "2030", "1", "2029-07-01", "2029-12-31"}, {"", "2030", "2", "2029-12-01", "2030-06-30"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        testsupport::LedgerBuilder b(dir.file("company"));
        // With an empty calendar the imported rows are judged against each other alone, and the
        // count below is exactly what the import stored.
        b.Calendar("", 2000, 0).Build(); // no periods yet
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(b.Folder() + "/company.sqlite", platform::SqliteDb::Mode::ReadWrite));
        ledgcore::CsvTable table({"entity", "fiscal_year", "period", "begin_date", "end_date"});
        for (const auto& row : c.rows) {
            table.Add(row);
        }
        ledgcore::LedgerWriter writer(db);
        ledgcore::ImportError error;
        EXPECT_EQ(writer.Import(ledgcore::ImportKind::Calendars, table, "calendars.csv", error), c.ok)
            << error.Text();
        auto count = db.Prepare("SELECT count(*) FROM fiscal_period");
        ASSERT_TRUE(count.Row());
        // Each case has two rows, so a count of 1 would mean that the first was kept although the
        // second was refused.
        EXPECT_EQ(count.Int(0), c.ok ? 2 : 0) << "a refused file keeps nothing";
    }
}

} // namespace
