#include "gl/gl_field_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "echo_gl_module.h"
#include "gl/account_cursor.h"
#include "gl/budget_cursor.h"

namespace {

using Reads = std::vector<std::string>;

// One call and what it must do. P is the current period and R the number of periods to roll back
// from it.
struct Case {
    const char* code;
    int period; // P
    bool thirteen;
    int rollback;
    bool valid;
    double value;
    // Compared in full, so the order and number of reads count too. An invalid row expects none,
    // which means a code is refused before the ledger is touched.
    Reads reads;
    std::uint16_t budget_type = 2;
    // Shifts the budget year after the rollback has been applied: LASTBG from period 1 of 2024
    // reads 2023, and CLASTBG with an offset of 2 reads 2025.
    std::int16_t year_offset = 0;
};

// Passing false for budget_found makes the budget record missing for the whole list of cases. The
// account type matters only to the codes for ending credits a year ago.
void run(const std::vector<Case>& cases, unsigned short account_type = 1, bool budget_found = true) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " P=" << c.period << " R=" << c.rollback
                                        << (c.thirteen ? " 13 periods" : " 12 periods"));
        // Created inside the loop so that the log compared below holds the reads of this case
        // alone. It has to exist before its state is set and before the cursors are made.
        echo_gl::Module module;
        echo_gl::state().account_type = account_type;
        echo_gl::state().budget_found = budget_found;
        // No data file is needed, as the records come from the module.
        AccountCursor account(kvAlpha(""), nullptr);
        BudgetCursor budget(nullptr);
        PeriodInfo period;
        period.period = static_cast<std::uint16_t>(c.period);
        period.thirteen_periods = c.thirteen;
        period.fiscal_year = 2024;
        bool valid = false;
        const double value = get_gl_field_value(&account, &budget, c.code, c.budget_type, c.year_offset,
                                                static_cast<std::int16_t>(c.rollback), period, valid, 0);
        EXPECT_EQ(valid, c.valid);
        // On a refused code only validity and the reads are checked.
        if (c.valid) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
        EXPECT_EQ(echo_gl::state().reads, c.reads);
    }
}

// Activity codes read the period slot their position and the rollback give; a year of 12 periods
// has no position 12 in a year-block.
TEST(GlFieldValue, ActivitySlots) {
    run({
        {"ACRACT", 6, false, 0, true, 10000, {"AccrAct(0)"}},
        {"AP3", 6, false, 0, true, 10003, {"AccrAct(3)"}},
        {"AHYP2#3", 6, false, 0, true, 10041, {"AccrAct(41)"}},
        {"AP11", 6, false, 2, true, 10014, {"AccrAct(14)"}},
        {"AP11", 6, true, 2, true, 10013, {"AccrAct(13)"}},
        {"AP1", 6, false, 1, true, 10002, {"AccrAct(2)"}},
        {"AP1", 6, false, 12, true, 10014, {"AccrAct(14)"}},
        {"AP1", 6, true, 12, true, 10013, {"AccrAct(13)"}},
        {"AP1", 6, false, 25, true, 10028, {"AccrAct(28)"}},
        {"AP1", 6, true, 25, true, 10026, {"AccrAct(26)"}},
        // 25 periods back of the 11th period back: two years and one period in a 12-period year.
        {"AP11", 6, false, 14, true, 10027, {"AccrAct(27)"}},
        {"AY", 6, false, 11, true, 10024, {"AccrAct(24)"}},
        {"ADYP4", 6, false, 0, true, 20017, {"AccrDebitAct(17)"}},
        {"ACCRACT", 6, false, 1, true, 30001, {"CashAct(1)"}},
        {"AHCDP3#2", 6, false, 0, true, 40029, {"CashDebitAct(29)"}},
        {"AHCY#10", 6, true, 12, true, 30142, {"CashAct(142)"}},
        // Position 12 in a year of 12 periods exists in no year: 0, still valid.
        {"AP12", 6, false, 0, true, 0, {"AccrAct(12)"}},
        {"AP12", 6, true, 0, true, 10012, {"AccrAct(12)"}},
        // Beyond what the GL keeps, and history years that are no number.
        {"AHYP12#10", 6, false, 1, false, 0, {}},
        {"AHY#x", 6, false, 0, false, 0, {}},
        {"AHY#", 6, false, 0, false, 0, {}},
        {"AHY#-1", 6, false, 0, false, 0, {}},
        {"ACRACTX", 6, false, 0, false, 0, {}},
        {"ACBALY10", 6, false, 0, false, 0, {}},
        {"acract", 6, false, 0, false, 0, {}},
    });
}

// A balance is rolled back by subtracting the later periods from the nearest known balance. From
// period 4, rollback 2 takes slots 0 and 1 off the current balance. Rollback 6 lands on period 10
// of last year, so it starts from last year's ending balance and takes off periods 12 and 11,
// slots 4 and 5. Rollback 16 reaches a second year back and is refused.
TEST(GlFieldValue, BalancesAndYearToDate) {
    // Net year to date is instead added up anew from the periods that remain: rollback 2 from
    // period 4 leaves periods 2 and 1, slots 2 and 3. Debits to date are reduced by subtraction.
    // ABALY codes move by whole years, so ABALY3 at rollback 16 reads year 5, while ABALY10 at
    // rollback 4 would need year 11 and is refused. Future amounts ignore the rollback.
    run({
        {"ACRBAL", 4, false, 0, true, 800000, {"AccrCurrentBalance"}},
        {"ACRBAL", 4, false, 2, true, 800000 - 20001, {"AccrCurrentBalance", "AccrAct(0)", "AccrAct(1)"}},
        {"ACRBAL", 4, false, 6, true, 600001 - 20009, {"AccrEndBalance(1)", "AccrAct(4)", "AccrAct(5)"}},
        // Rolled back past period 12 of last year: slot 12 does not exist in a 12-period year.
        {"ACRBAL",
         4,
         false,
         13,
         true,
         600001 - 90073,
         {"AccrEndBalance(1)", "AccrAct(4)", "AccrAct(5)", "AccrAct(6)", "AccrAct(7)", "AccrAct(8)",
          "AccrAct(9)", "AccrAct(10)", "AccrAct(11)", "AccrAct(13)"}},
        {"ACRBAL", 4, false, 16, false, 0, {}},
        {"ANTYD1", 4, false, 6, false, 0, {}},
        {"ANTYD1", 4, false, 1, true, 800005 - 10013, {"AccrYTDNet1YrAgo", "AccrAct(13)"}},
        {"ACBALYR", 4, true, 5, true, 700002 - 30017, {"CashEndBalance(2)", "CashAct(17)"}},
        {"ADYTD", 4, false, 1, true, 800006 - 20000, {"AccrDebitYTD", "AccrDebitAct(0)"}},
        {"ANTYTD", 4, false, 0, true, 800004, {"AccrYTDNet"}},
        {"ANTYTD", 4, false, 2, true, 20005, {"AccrAct(2)", "AccrAct(3)"}},
        {"ANTYTD",
         4,
         false,
         6,
         true,
         100109,
         {"AccrAct(6)", "AccrAct(7)", "AccrAct(8)", "AccrAct(9)", "AccrAct(10)", "AccrAct(11)", "AccrAct(13)",
          "AccrAct(14)", "AccrAct(15)", "AccrAct(16)"}},
        {"ACNTYTD", 1, true, 12, true, 60025, {"CashAct(12)", "CashAct(13)"}},
        // More than a year back leaves no periods to add: no value rather than a valid 0.
        {"ANTYTD", 1, false, 25, false, 0, {}},
        {"ANTYTD", 4, false, 16, false, 0, {}},
        {"ABALY3", 4, false, 0, true, 600003, {"AccrEndBalance(3)"}},
        {"ABALY3", 4, false, 16, true, 600005, {"AccrEndBalance(5)"}},
        {"ABALY10", 4, false, 4, false, 0, {}},
        {"ACBLY10", 4, false, 0, true, 700010, {"CashEndBalance(10)"}},
        {"ADENDY1", 4, false, 3, true, 800008, {"AccrDebitEnd1YrAgo"}},
        {"ADENDY1", 4, false, 4, false, 0, {}},
        {"APRADJ", 4, false, 3, true, 800003, {"AccrPriorYrAdjustment"}},
        {"ACPRADJ", 4, false, 4, false, 0, {}},
        {"AFTBAL", 4, false, 25, true, 800001, {"AccrFutureBalance"}},
        {"AFP6", 4, false, 25, true, 50006, {"AccrFutureAct(6)"}},
        {"ACDFP2", 4, false, 0, true, 80002, {"CashFutureDebitAct(2)"}},
    });
}

// The ledger keeps net and debits, so credits are worked out as net less debits: CACT is 10000 -
// 20000 = -10000. A derived code is valid only where both of its parts are.
TEST(GlFieldValue, DerivedCreditAmounts) {
    // Quarters are blocks of three periods counted from period 1. Period 5 covers periods 4 and 5,
    // slots 0 and 1. Period 2 rolled back 3 is period 11 of last year, so CQTDDB adds periods 11
    // and 10, slots 3 and 4; rolled back 14 it would lie two years back, where quarter codes are
    // refused.
    run({
        {"CYTD", 4, false, 0, true, 800004 - 800006, {"AccrDebitYTD", "AccrYTDNet"}},
        {"CCYTD",
         4,
         false,
         1,
         true,
         30003 + 30002 + 30001 - (900006 - 40000),
         {"CashDebitYTD", "CashDebitAct(0)", "CashAct(1)", "CashAct(2)", "CashAct(3)"}},
        {"CYTDY1", 4, false, 0, true, 800005 - 800007, {"AccrDebitYTD1YrAgo", "AccrYTDNet1YrAgo"}},
        // Rolled back past the current period, like its parts ANTYD1 and ADYTDY1.
        {"CYTDY1", 4, false, 5, false, 0, {}},
        {"CCYTDY1", 4, false, 5, false, 0, {}},
        {"ANTYD1", 4, false, 5, false, 0, {}},
        {"ADYTDY1", 4, false, 5, false, 0, {}},
        {"CACT", 6, false, 0, true, -10000, {"AccrAct(0)", "AccrDebitAct(0)"}},
        {"CP2", 6, false, 1, true, -10000, {"AccrAct(3)", "AccrDebitAct(3)"}},
        {"CY1P2", 6, false, 0, true, -10000, {"AccrAct(15)", "AccrDebitAct(15)"}},
        {"CCP11", 6, false, 2, true, -10000, {"CashAct(14)", "CashDebitAct(14)"}},
        {"QTDACT", 5, false, 0, true, 20001, {"AccrAct(0)", "AccrAct(1)"}},
        {"QTDCR",
         5,
         false,
         0,
         true,
         20001 - 40001,
         {"AccrAct(0)", "AccrAct(1)", "AccrDebitAct(0)", "AccrDebitAct(1)"}},
        {"CQTDDB", 2, false, 3, true, 40003 + 40004, {"CashDebitAct(3)", "CashDebitAct(4)"}},
        {"QTDACT", 2, false, 14, false, 0, {}},
        {"CENDY1", 4, false, 4, false, 0, {}},
    });
}

TEST(GlFieldValue, EndingCreditsOneYearAgoByAccountType) {
    // The income-statement types, revenue (7) among them, restart each year: the ending balance a
    // year ago less the ending debits a year ago.
    for (unsigned short type : {7, 9, 10}) {
        // The trace written by run does not mention the account type, so it is added here.
        SCOPED_TRACE(type);
        run({{"CENDY1", 4, false, 0, true, 600001 - 800008, {"AccrDebitEnd1YrAgo", "AccrEndBalance(1)"}}},
            type);
        run({{"CCENDY1", 4, false, 0, true, 700001 - 900008, {"CashDebitEnd1YrAgo", "CashEndBalance(1)"}}},
            type);
    }
    run({{"CCENDY1",
          4,
          false,
          0,
          true,
          700002 - 700001 - 900008,
          {"CashDebitEnd1YrAgo", "CashEndBalance(2)", "CashEndBalance(1)"}}},
        1);
}

// The rollback picks the year of the budget record, while a numbered code keeps its own period:
// BAPER3 at rollback 4 from period 4 is still period 3, but of 2023. CURBG, LASTBG and the running
// totals move their period as well. CYTDBG from period 2 rolled back 3 stands at period 11 of 2023
// and adds periods 1 to 11. A numbered period that the year lacks is refused, as BAPER13 is with
// 12 periods.
TEST(GlFieldValue, Budgets) {
    run({
        {"BAANN", 4, false, 0, true, 1100, {"Budget(2024,2,ACCOUNT)"}},
        {"BAPER3", 4, false, 4, true, 1003, {"Budget(2023,2,ACCOUNT)", "AccrBudget(3)"}},
        {"BCPER7", 4, false, 16, true, 2007, {"Budget(2022,2,ACCOUNT)", "CashBudget(7)"}},
        // Rollback 25 from period 1 of a 12-period year lies three fiscal years back.
        {"BAANN", 1, false, 25, true, 1100, {"Budget(2021,2,ACCOUNT)"}},
        {"BAPER13", 4, false, 0, false, 0, {}},
        {"BAPER13", 4, true, 0, true, 1013, {"Budget(2023,1,ACCOUNT)", "AccrBudget(13)"}, 1, -1},
        {"CURBG", 4, false, 1, true, 1003, {"Budget(2024,2,ACCOUNT)", "AccrBudget(3)"}},
        {"LASTBG", 1, false, 0, true, 1012, {"Budget(2023,2,ACCOUNT)", "AccrBudget(12)"}},
        {"CLASTBG", 1, true, 0, true, 2013, {"Budget(2025,2,ACCOUNT)", "CashBudget(13)"}, 2, 2},
        {"QTDBG",
         5,
         false,
         0,
         true,
         1004 + 1005,
         {"Budget(2024,2,ACCOUNT)", "AccrBudget(4)", "AccrBudget(5)"}},
        {"CYTDBG",
         2,
         false,
         3,
         true,
         2001 + 2002 + 2003 + 2004 + 2005 + 2006 + 2007 + 2008 + 2009 + 2010 + 2011,
         {"Budget(2023,2,ACCOUNT)", "CashBudget(1)", "CashBudget(2)", "CashBudget(3)", "CashBudget(4)",
          "CashBudget(5)", "CashBudget(6)", "CashBudget(7)", "CashBudget(8)", "CashBudget(9)",
          "CashBudget(10)", "CashBudget(11)"}},
    });
    // A budget record that does not exist gives 0, still valid.
    run({{"BAPER3", 4, false, 0, true, 0, {"Budget(2024,2,ACCOUNT)"}},
         {"YTDBG", 4, false, 0, true, 0, {"Budget(2024,2,ACCOUNT)"}}},
        1, false);
}

// The number in a monthly code is a calendar position, not a distance, so it is turned into a
// slot. From period 3, ZVP2 is one period back, slot 1. Month 5 is still to come and gives 0
// without a read, and with F its budget. With Y the same month a year earlier is read: month 5 is
// 3 - 5 + 12 = 10 periods back, slot 10, and month 2 is 13 back, slot 14.
TEST(GlFieldValue, MonthlyAmounts) {
    run({
        {"ZVP2", 3, false, 0, true, 10001, {"AccrAct(1)"}},
        {"ZVP3C", 3, false, 0, true, 30000, {"CashAct(0)"}},
        {"ZVP5", 3, false, 0, true, 0, {}},
        {"ZVP5F", 3, false, 0, true, 1005, {"Budget(2024,2,ACCOUNT)", "AccrBudget(5)"}},
        {"ZVP2F", 3, false, 0, true, 10001, {"AccrAct(1)"}},
        {"ZVP5Y", 3, false, 0, true, 10010, {"AccrAct(10)"}},
        {"ZVP2YC", 3, false, 0, true, 30014, {"CashAct(14)"}},
        {"ZVP3Y", 3, false, 0, true, 10013, {"AccrAct(13)"}},
        // Rolled back into last year: month 11 of last year, and month 12 still to come there.
        {"ZVP11", 3, false, 4, true, 10004, {"AccrAct(4)"}},
        {"ZVP12", 3, false, 4, true, 0, {}},
        {"ZVP12F", 3, false, 4, true, 1012, {"Budget(2023,2,ACCOUNT)", "AccrBudget(12)"}},
        {"ZVP2", 3, false, 4, true, 10014, {"AccrAct(14)"}},
        // The prior year of last year is beyond the monthly codes.
        {"ZVP2Y", 3, false, 4, false, 0, {}},
        {"ZVP13", 3, false, 0, false, 0, {}},
        {"ZVP13F", 3, true, 0, true, 1013, {"Budget(2024,2,ACCOUNT)", "AccrBudget(13)"}},
        // Three years back is beyond the monthly codes.
        {"ZVP1", 1, false, 25, false, 0, {}},
    });
}

// A factor scales the finished amount, and 0 means no scaling rather than a result of 0.
TEST(GlFieldValue, FactorAndUnknownCodes) {
    echo_gl::Module module;
    AccountCursor account(kvAlpha(""), nullptr);
    BudgetCursor budget(nullptr);
    PeriodInfo period;
    period.period = 6;
    bool valid = false;
    EXPECT_DOUBLE_EQ(get_gl_field_value(&account, &budget, "AP3", 0, 0, 0, period, valid, 0.25),
                     10003 * 0.25);
    EXPECT_TRUE(valid);
    EXPECT_DOUBLE_EQ(get_gl_field_value(&account, &budget, "AP3", 0, 0, 0, period, valid, 0), 10003);
    EXPECT_TRUE(valid);
    // The call before left valid true, so the first of these codes must clear it. ATITLE and AACCT
    // are real fields but hold no amount, and ZVP14 lies past the longest year.
    for (const char* code : {"", "ATITLE", "AACCT", "XYZ", "ZVP14"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(get_gl_field_value(&account, &budget, code, 0, 0, 0, period, valid, 0), 0);
        EXPECT_FALSE(valid);
    }
}

// Positions count from 0 and the text is edited in place. A count of 0 removes everything from the
// position on, so position 2 leaves "AB". A count that runs past the end is cut short, and a
// position that is negative or at the end changes nothing.
TEST(GlFieldValue, DeleteChars) {
    struct Case {
        const char* text;
        int position;
        int count;
        const char* expected;
    };
    const Case cases[] = {
        {"ABCDEF", 1, 2, "ADEF"},   {"ABCDEF", 2, 0, "AB"},      {"ABCDEF", 4, 10, "ABCD"},
        {"ABCDEF", 6, 1, "ABCDEF"}, {"ABCDEF", -1, 1, "ABCDEF"}, {"", 0, 0, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        delete_chars(text, c.position, c.count);
        EXPECT_EQ(text, c.expected) << c.text << " " << c.position << " " << c.count;
    }
}

} // namespace
