// The demo company's books balance on both bases in every period: assets equal liabilities plus
// equity plus the year's result, i.e. the debit-positive balances of all accounts but the
// statistical ones add up to nothing.

#include "ledgcore/activity.h"
#include "ledgcore/ledger_schema.h"
#include "ledgcore/sample_ledgers.h"
#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The balances are read from the stored activity itself, without the cursor layer that the next
// test uses. Each non-statistical account adds its debit-positive balance to one total per basis,
// year and period, so debits and credits cancel and each total must come out at exactly 0.
TEST(DemoCompany, BooksBalanceOnBothBasesInEveryPeriod) {
    testsupport::TempDir dir;
    const ledgcore::Result built = ledgcore::build_demo_company(dir.file("demo"));
    ASSERT_TRUE(built) << built.error();

    platform::SqliteDb db;
    ASSERT_TRUE(db.Open(dir.file("demo") + "/company.sqlite", platform::SqliteDb::Mode::ReadOnly));
    auto stmt = db.Prepare("SELECT key, account_type, activity FROM account");
    std::set<int> types;
    int accounts = 0;
    std::map<std::tuple<int, int, int>, std::int64_t> totals; // basis, year, period
    while (stmt.Row()) {
        ++accounts;
        const auto type = static_cast<unsigned short>(stmt.Int(1));
        types.insert(type);
        // The skip comes after the count and the type insert, so statistical accounts still count
        // toward the 75 accounts and the 12 types while staying out of the totals.
        if (type == ledgcore::kStatistical) {
            continue;
        }
        int size = 0;
        const void* data = stmt.Blob(2, &size);
        ledgcore::AccountActivity activity;
        // A failed decode ends the test here and prints the account key, since totals that lack an
        // account would only report a misleading imbalance later.
        ASSERT_TRUE(activity.Decode(data, size)) << stmt.Text(0);
        if (type == ledgcore::kClearing) {
            EXPECT_TRUE(activity.IsEmpty()) << "the clearing account is left without balances";
        }
        for (int basis = 0; basis < 2; ++basis) {
            for (int year = 2024; year <= 2025; ++year) {
                for (int period = 1; period <= 12; ++period) {
                    ledgcore::AmountReader r(activity, basis, ledgcore::is_income_statement_type(type),
                                             {year, period, 12});
                    // The map creates a missing total as 0 on first use, so the first account read
                    // needs no special case.
                    totals[{basis, year, period}] += r.BalanceAt(year, period);
                }
            }
        }
    }
    EXPECT_GE(accounts, 75);
    EXPECT_EQ(types.size(), 12u) << "every account type appears";
    // Two bases, two years and twelve periods give 2 * 2 * 12 = 48 totals. Without this check an
    // empty account table would leave the loop below nothing to compare and let it pass.
    ASSERT_EQ(totals.size(), 48u);
    for (const auto& [when, total] : totals) {
        const auto& [basis, year, period] = when;
        SCOPED_TRACE(std::to_string(basis) + " " + std::to_string(year) + "/" + std::to_string(period));
        EXPECT_EQ(total, 0);
    }
}

// The same balance rule is checked through the cursor's typed getters, for the current balances
// only. The fiscal entity is then opened by file number, so the data file has to stay open until
// the end of the test.
TEST(DemoCompany, TheModuleReadsItsCurrentBalancesAsBalancedAndItsPartnership) {
    testsupport::TempDir dir;
    const ledgcore::Result built = ledgcore::build_demo_company(dir.file("demo"));
    ASSERT_TRUE(built) << built.error();
    auto file = testsupport::open_ledger(dir.file("demo"));
    auto cursor = ledgtest::account_cursor(file.get());
    std::int64_t accrual = 0, cash = 0, sales = 0;
    for (int s = cursor->FetchFirst(false); s == kvioStatus::OK; s = cursor->FetchNext(false)) {
        if (cursor->GetAccountType() == ledgcore::kStatistical) {
            continue;
        }
        // Summing whole hundredths as integers keeps the total exact, so it can be compared with 0
        // without a tolerance.
        accrual += cursor->GetAccrCurrentBalance().Hundredths();
        cash += cursor->GetCashCurrentBalance().Hundredths();
        if (cursor->GetAccountType() == ledgcore::kRevenue) {
            sales += cursor->GetAccrCurrentBalance().Hundredths();
        }
    }
    EXPECT_EQ(accrual, 0);
    EXPECT_EQ(cash, 0);
    EXPECT_LT(sales, 0) << "revenue is a credit balance";

    auto entity = ledgtest::fiscal_entity();
    // The key names more than a level 2 entity needs. At that level the first prefix part decides
    // which entity opens.
    ASSERT_TRUE(entity->Open(1, "031010", 0));
    EXPECT_EQ(entity->GetLevel(), 2);
    EXPECT_EQ(entity->GetPeriodEndDate(), kvDate(10, 31, 2025));
    ASSERT_EQ(entity->GetPartnerCount(), 2);
    long partner = 0;
    double s1 = 0, s2 = 0;
    std::string text;
    // Partner positions count from 1, up to GetPartnerCount().
    ASSERT_TRUE(entity->GetPartnerShare(1, partner, s1, text));
    ASSERT_TRUE(entity->GetPartnerShare(2, partner, s2, text));
    // Shares are scaled so that 100000000 is the whole, which makes 25000000 a quarter. Whole
    // numbers of this size are exact in a double, so the sum can be compared directly.
    EXPECT_EQ(s1 + s2, 100000000.0);
}

// The demo's shape: three divisions (prefix A) of two departments each (prefix B), about 80
// accounts, and two budgets.
TEST(DemoCompany, ThreeDivisionsOfTwoDepartmentsAndTwoBudgets) {
    testsupport::TempDir dir;
    const ledgcore::Result built = ledgcore::build_demo_company(dir.file("demo"));
    ASSERT_TRUE(built) << built.error();
    platform::SqliteDb db;
    ASSERT_TRUE(db.Open(dir.file("demo") + "/company.sqlite", platform::SqliteDb::Mode::ReadOnly));
    // One row is a query that yields a single number and the inclusive bounds for it. Equal bounds
    // demand an exact count, as with 3 divisions, while 70 to 90 leaves the number of accounts
    // some room.
    struct Count {
        const char* what;
        const char* sql;
        std::int64_t low, high;
    };
    // The totals of 3 and 6 alone would also accept divisions with 1, 2 and 3 departments. The
    // third query rules that out: for each division it counts the level 2 keys whose first klen
    // characters equal the division's key, and it reports divisions where that count is not 2.
    const Count counts[] = {
        {"divisions", "SELECT count(*) FROM prefix WHERE level = 1", 3, 3},
        {"departments", "SELECT count(*) FROM prefix WHERE level = 2", 6, 6},
        {"divisions without two departments",
         "SELECT count(*) FROM prefix a WHERE a.level = 1 AND "
         "(SELECT count(*) FROM prefix b WHERE b.level = 2 AND substr(b.key, 1, a.klen) = a.key) <> 2",
         0, 0},
        {"accounts", "SELECT count(*) FROM account", 70, 90},
        {"budgets", "SELECT count(*) FROM (SELECT DISTINCT fiscal_year, budget_type FROM budget)", 2, 2},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(c.what);
        auto stmt = db.Prepare(c.sql);
        // A count(*) query yields a row even over an empty table, so no row here means that the
        // query itself failed.
        ASSERT_TRUE(stmt.Row());
        EXPECT_GE(stmt.Int(0), c.low);
        EXPECT_LE(stmt.Int(0), c.high);
    }
}

} // namespace
