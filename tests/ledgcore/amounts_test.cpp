// The 28 amounts of one account with two years of activity, against values worked out by hand.

#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Account "1000" (current assets): accrual opening 1000.00, 2024 period p nets p.00 with debits
// p.00 + 10.00, adjustment of 2024 5.55; 2025 period p nets 100.00 + 0.0p with debits 200.00 + 0.0p.
// Cash: opening 500.00, 2024 nets 0.50p (debits 0.50p + 5.00), 2025 nets 50.00 + 0.0p (debits
// 90.00 + 0.0p). Current position: period 3 of 2025.
void build(testsupport::LedgerBuilder& b, bool period13) {
    // The loop below fills both years up to this count, so a period 13 gets activity just when the
    // calendar has one.
    const int n = period13 ? 13 : 12;
    // The key has no prefix parts, only a four-character base, so the full account key is simply
    // "1000".
    b.Key({0, 0, 0}, 4).Entity("", 2025, 3, period13);
    if (period13) {
        b.Calendar("", 2024, 2, true);
    }
    b.Account("", "", "", "1000", "", "Cash", 1);
    // Amounts are in hundredths and the second argument picks the basis, 0 for accrual and 1 for
    // cash: 100000 is the 1000.00 opening and 555 the 5.55 adjustment. Cash gets a zero
    // adjustment, which the CashPriorYrAdjustment row expects back.
    b.Balance("1000", 0, 2024, 100000, 555).Balance("1000", 1, 2024, 50000, 0);
    // 2025 is filled beyond its current period 3 so that the future amounts have something to
    // read. Within a basis no two periods share a net, so a getter that lands one period off gives
    // a wrong number instead of a lucky match.
    for (int p = 1; p <= n; ++p) {
        const std::int64_t units = p;
        b.Activity("1000", 0, 2024, p, 100 * units, 100 * units + 1000);
        b.Activity("1000", 0, 2025, p, 10000 + p, 20000 + p);
        b.Activity("1000", 1, 2024, p, 50 * units, 50 * units + 500);
        b.Activity("1000", 1, 2025, p, 5000 + p, 9000 + p);
    }
    b.Build();
}

// One getter call with its expected result under both calendars. The std::function lets rows that
// pass an argument, such as GetAccrAct(13), sit beside rows that pass none.
struct Case {
    const char* what;
    std::function<kvCurrency(glpoIAccountCursor&)> read;
    std::int64_t twelve;   // hundredths, 12-period calendar
    // The two columns part where a 13th period of 2024 counts. AccrAct steps back 13 slots to a
    // year under either calendar: from period 3 of 2025, slot 13 is period 3 of 2024 (300) both
    // times, while slot 12 is period 4 (400) with 13 periods and an empty slot (0) with 12.
    std::int64_t thirteen; // 13-period calendar
};

// Accrual 2024 ends at opening plus nets plus adjustment: 100000 + 7800 + 555 = 108355, or 109655
// with the 13th net of 1300. Adding periods 1 to 3 of 2025 (30006) gives the current balance
// 138361; adding all twelve (120078) gives the future balance 228433. The balance a year ago stops
// at period 3 of 2024 and leaves the adjustment out: 100000 + 600 = 100600.
const Case kCases[] = {
    {"AccrCurrentBalance", [](auto& c) { return c.GetAccrCurrentBalance(); }, 138361, 139661},
    {"AccrFutureBalance", [](auto& c) { return c.GetAccrFutureBalance(); }, 228433, 239746},
    {"AccrBalance1YrAgo", [](auto& c) { return c.GetAccrBalance1YrAgo(); }, 100600, 100600},
    {"AccrEndBalance 1 year ago", [](auto& c) { return c.GetAccrEndBalanceXYrsAgo(1); }, 108355, 109655},
    {"AccrEndBalance 2 years ago (before the first year)",
     [](auto& c) { return c.GetAccrEndBalanceXYrsAgo(2); }, 100000, 100000},
    {"AccrPriorYrAdjustment", [](auto& c) { return c.GetAccrPriorYrAdjustment(); }, 555, 555},
    {"AccrYTDNet", [](auto& c) { return c.GetAccrYTDNet(); }, 30006, 30006},
    {"AccrYTDNet1YrAgo", [](auto& c) { return c.GetAccrYTDNet1YrAgo(); }, 600, 600},
    {"AccrFutureAct 1", [](auto& c) { return c.GetAccrFutureAct(1); }, 10004, 10004},
    {"AccrFutureAct 6", [](auto& c) { return c.GetAccrFutureAct(6); }, 10009, 10009},
    {"AccrFutureAct 7 (beyond six)", [](auto& c) { return c.GetAccrFutureAct(7); }, 0, 0},
    {"AccrAct 0 (current period)", [](auto& c) { return c.GetAccrAct(0); }, 10003, 10003},
    {"AccrAct 2", [](auto& c) { return c.GetAccrAct(2); }, 10001, 10001},
    {"AccrAct 3 (last period of 2024)", [](auto& c) { return c.GetAccrAct(3); }, 1200, 1300},
    {"AccrAct 12 (none in 12-period years)", [](auto& c) { return c.GetAccrAct(12); }, 0, 400},
    {"AccrAct 13 (a year back)", [](auto& c) { return c.GetAccrAct(13); }, 300, 300},
    {"AccrAct 14", [](auto& c) { return c.GetAccrAct(14); }, 200, 200},
    {"AccrAct 16 (before the first year)", [](auto& c) { return c.GetAccrAct(16); }, 0, 0},
    {"AccrDebitYTD", [](auto& c) { return c.GetAccrDebitYTD(); }, 60006, 60006},
    {"AccrDebitYTD1YrAgo", [](auto& c) { return c.GetAccrDebitYTD1YrAgo(); }, 3600, 3600},
    {"AccrDebitEnd1YrAgo", [](auto& c) { return c.GetAccrDebitEnd1YrAgo(); }, 19800, 22100},
    {"AccrFutureDebitAct 2", [](auto& c) { return c.GetAccrFutureDebitAct(2); }, 20005, 20005},
    {"AccrDebitAct 0", [](auto& c) { return c.GetAccrDebitAct(0); }, 20003, 20003},
    {"AccrDebitAct 13", [](auto& c) { return c.GetAccrDebitAct(13); }, 1300, 1300},
    {"CashCurrentBalance", [](auto& c) { return c.GetCashCurrentBalance(); }, 68906, 69556},
    {"CashFutureBalance", [](auto& c) { return c.GetCashFutureBalance(); }, 113978, 119641},
    {"CashBalance1YrAgo", [](auto& c) { return c.GetCashBalance1YrAgo(); }, 50300, 50300},
    {"CashEndBalance 1 year ago", [](auto& c) { return c.GetCashEndBalanceXYrsAgo(1); }, 53900, 54550},
    {"CashPriorYrAdjustment", [](auto& c) { return c.GetCashPriorYrAdjustment(); }, 0, 0},
    {"CashYTDNet", [](auto& c) { return c.GetCashYTDNet(); }, 15006, 15006},
    {"CashYTDNet1YrAgo", [](auto& c) { return c.GetCashYTDNet1YrAgo(); }, 300, 300},
    {"CashFutureAct 1", [](auto& c) { return c.GetCashFutureAct(1); }, 5004, 5004},
    {"CashAct 0", [](auto& c) { return c.GetCashAct(0); }, 5003, 5003},
    {"CashAct 13", [](auto& c) { return c.GetCashAct(13); }, 150, 150},
    {"CashDebitYTD", [](auto& c) { return c.GetCashDebitYTD(); }, 27006, 27006},
    {"CashDebitYTD1YrAgo", [](auto& c) { return c.GetCashDebitYTD1YrAgo(); }, 1800, 1800},
    {"CashDebitEnd1YrAgo", [](auto& c) { return c.GetCashDebitEnd1YrAgo(); }, 9900, 11050},
    {"CashFutureDebitAct 2", [](auto& c) { return c.GetCashFutureDebitAct(2); }, 9005, 9005},
    {"CashDebitAct 0", [](auto& c) { return c.GetCashDebitAct(0); }, 9003, 9003},
};

// The parameter chooses the calendar: false for 12 periods, true for 13.
class AccountAmounts : public ::testing::TestWithParam<bool> {};

TEST_P(AccountAmounts, MatchHandComputedValues) {
    const bool period13 = GetParam();
    testsupport::TempDir dir;
    testsupport::LedgerBuilder builder(dir.file("company"));
    build(builder, period13);
    auto file = testsupport::open_ledger(builder.Folder());
    auto cursor = ledgtest::account_cursor(file.get(), "1000");
    ASSERT_EQ(cursor->FetchEQ(false), kvioStatus::OK);
    EXPECT_FALSE(cursor->IsCreditAcct());
    // EXPECT rather than ASSERT keeps the loop going after a mismatch, so one run reports each
    // wrong amount, named by its trace.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Value(1) is compared with hundredths, not with whole units. These are whole numbers far
        // below 2^53, so comparing doubles for equality is exact.
        EXPECT_EQ(c.read(*cursor.get()).Value(1), static_cast<double>(period13 ? c.thirteen : c.twelve));
    }
}

INSTANTIATE_TEST_SUITE_P(Calendars, AccountAmounts, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThirteenPeriods" : "TwelvePeriods"; });

// Income-statement balances restart each year; the year's result reaches retained earnings of the
// same prefix part at the start of the next year.
TEST(AccountAmounts, IncomeStatementBalancesRestartAndTheResultReachesRetainedEarnings) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    // One prefix part of two characters, so keys read as prefix and base: "01" and "3900" make
    // "013900".
    b.Key({2, 0, 0}, 4).Entity("", 2025, 2).Prefix("01").Prefix("02");
    b.Account("01", "", "", "3900", "", "Retained earnings", 6).Account("01", "", "", "4000", "", "Sales", 7);
    b.Account("02", "", "", "3900", "", "Retained earnings", 6);
    // Credit balances are negative: retained earnings open 2024 at -700.00.
    b.Balance("013900", 0, 2024, -70000);
    b.Activity("014000", 0, 2024, 5, -30000).Activity("014000", 0, 2024, 11, -20000);
    // The adjustment belongs to the 2024 result too: -30000 - 20000 - 1000 = -51000.
    b.Balance("014000", 0, 2024, 0, -1000); // an adjustment posted after the 2024 close
    b.Activity("014000", 0, 2025, 1, -4000).Activity("014000", 0, 2025, 2, -6000);
    b.Build();
    auto file = testsupport::open_ledger(b.Folder());

    auto sales = ledgtest::account_cursor(file.get(), "014000");
    ASSERT_EQ(sales->FetchEQ(false), kvioStatus::OK);
    EXPECT_TRUE(sales->IsCreditAcct());
    // Just the two periods of 2025 count, -4000 - 6000; the -51000 of 2024 is not carried into
    // this account.
    EXPECT_EQ(sales->GetAccrCurrentBalance().Hundredths(), -10000);
    EXPECT_EQ(sales->GetAccrEndBalanceXYrsAgo(1).Hundredths(), -51000);

    auto retained = ledgtest::account_cursor(file.get(), "013900");
    ASSERT_EQ(retained->FetchEQ(false), kvioStatus::OK);
    // The opening plus the 2024 result of 014000, which no posting to 013900 brought here.
    EXPECT_EQ(retained->GetAccrCurrentBalance().Hundredths(), -70000 - 51000);
    // At the end of 2024 the result has not moved yet, so the opening stands alone.
    EXPECT_EQ(retained->GetAccrEndBalanceXYrsAgo(1).Hundredths(), -70000);

    auto other = ledgtest::account_cursor(file.get(), "023900");
    ASSERT_EQ(other->FetchEQ(false), kvioStatus::OK);
    EXPECT_EQ(other->GetAccrCurrentBalance().Hundredths(), 0) << "another prefix part's result stays out";
}

} // namespace
