// Field descriptions and field values on small company ledgers, through the real GL module.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gl/account_cursor.h"
#include "gl/budget_cursor.h"
#include "gl/gl_field_descriptions.h"
#include "gl/gl_field_tables.h"
#include "gl/gl_field_value.h"
#include "gl/glm_data_file.h"
#include "gl/stmt_prefix_info.h"
#include "platform/core/plugin_registry.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

namespace {

// One table of the round trip. The count is written out by hand so that a table that loses
// entries, or a loop that starts too far in, fails instead of passing with less checked.
struct TableCase {
    ZVAccountingMethods method;
    ZVColumnFieldTypes type;
    size_t checked; // entries past the identity fields in the 13-period table
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TableCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << (c.method == kCashMethod ? "cash" : "accrual") << " table " << static_cast<int>(c.type);
}

// Every code of a table, past the identity fields, is found again by its own description, with its
// table type and method: the company's descriptions are unique and the lookup walks the tables as the
// pickers show them. One test per table, as each lookup reads a field definition per entry it passes.
class TableRoundTrip : public testing::TestWithParam<TableCase> {};

TEST_P(TableRoundTrip, EveryEntryIsFoundByItsDescription) {
    const TableCase& c = GetParam();
    testsupport::TempCompany company;
    testsupport::LedgerBuilder(company.folder()).Build();
    GlmDataFile glm(short{5}, kvioFile::ReadOnly, kvioFile::Shared);
    ASSERT_EQ(glm.getConstructorStatus(), GlmDataFile::kOpened);

    // The 13-period table holds every code of the 12-period one.
    const auto& table = *field_table(c.method, c.type, true);
    size_t checked = 0;
    // Only the identity and balance table opens with identity fields; the other tables are walked
    // from entry 0. Of its 170 entries the first 4 are skipped, which leaves the 166 expected.
    for (size_t i = c.type == kIdentityAndBalanceFields ? kIdentityFieldCount : 0; i < table.size(); ++i) {
        const std::string& code = table[i];
        SCOPED_TRACE(code);
        const std::string description = get_field_description(code, &glm, nullptr);
        // An empty description ends the test, as a search for it would prove nothing. The
        // mismatches below are only recorded, so one run lists each code that fails.
        ASSERT_FALSE(description.empty());
        // The seed is a type that none of the tables has, so a match with c.type shows that the
        // lookup wrote it. For the method the cash tables show the same, as the seed is accrual.
        ZVColumnFieldTypes found_type = kFieldNotFound;
        ZVAccountingMethods found_method = kAccrualMethod;
        EXPECT_EQ(
            find_field_from_description(description, found_type, found_method, &glm, nullptr, true, false),
            code);
        EXPECT_EQ(found_type, c.type);
        EXPECT_EQ(found_method, c.method);
        ++checked;
    }
    EXPECT_EQ(checked, c.checked);

    // Identity fields have descriptions as well, but the lookup must not offer them as columns.
    // The type is seeded with kBudgetFields to show that a miss overwrites it with kFieldNotFound
    // and does not just leave it alone.
    if (c.type == kIdentityAndBalanceFields) {
        for (const char* identity : {"AACCT", "ATITLE", "AOWNACT", "BSBASE"}) {
            ZVColumnFieldTypes found_type = kBudgetFields;
            ZVAccountingMethods found_method = kAccrualMethod;
            EXPECT_EQ(find_field_from_description(get_field_description(identity, &glm, nullptr), found_type,
                                                  found_method, &glm, nullptr, true, false),
                      "");
            EXPECT_EQ(found_type, kFieldNotFound);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FieldTables, TableRoundTrip,
                         testing::Values(TableCase{kAccrualMethod, kIdentityAndBalanceFields, 166},
                                         TableCase{kAccrualMethod, kBudgetFields, 18},
                                         TableCase{kAccrualMethod, kDebitAndDerivedFields, 183},
                                         TableCase{kAccrualMethod, kMonthlyFields, 39},
                                         TableCase{kCashMethod, kIdentityAndBalanceFields, 166},
                                         TableCase{kCashMethod, kBudgetFields, 18},
                                         TableCase{kCashMethod, kDebitAndDerivedFields, 183},
                                         TableCase{kCashMethod, kMonthlyFields, 39}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique in the suite, so method and type number are joined: the
                             // cash budget table becomes CashType1.
                             return std::string(info.param.method == kCashMethod ? "Cash" : "Accrual") +
                                    "Type" + std::to_string(static_cast<int>(info.param.type));
                         });

// net activity of period p of year y, in units: (y - 2020) * 100 + p; cash adds 50. Debits are
// twice the net. The balance sheet account opens with 100000 before 2022.
std::int64_t net_units(int year, int period, int basis) {
    // Period 6 of 2025 gives 5 * 100 + 6 = 506 on accrual and 556 on cash. Within a basis no two
    // periods share a figure, so a wrong value tells which period was read.
    return (year - 2020) * 100 + period + (basis == 1 ? 50 : 0);
}

// Each test calls Build once and then Check. The ledger's shape depends on the number of periods,
// which is why Build takes an argument and is not run from SetUp.
class LedgerValues : public testing::Test {
protected:
    void Build(bool thirteen) {
        const int periods = thirteen ? 13 : 12;
        testsupport::LedgerBuilder builder(m_company.folder(), 2025);
        // The key has no prefix parts and a base of 4 characters, so the whole account number is
        // just "1000" or "4000". The entity stands in period 6 of 2025, the same position that
        // Check puts in its PeriodInfo; the two must change together.
        builder.Key({0, 0, 0}, 4)
            .BudgetType(1, "Original")
            .Account("", "", "", "1000", "", "Cash in bank", 1)
            .Account("", "", "", "4000", "", "Sales", 7)
            .Entity("", 2025, 6, thirteen)
            .Calendar("", 2021, 6, thirteen);
        for (int basis = 0; basis <= 1; ++basis) {
            // Amounts are stored in cents, hence the factor 100 here and below.
            builder.Balance("1000", basis, 2022, std::int64_t{100000} * 100);
            for (int year = 2022; year <= 2025; ++year) {
                for (int p = 1; p <= periods; ++p) {
                    const std::int64_t net = net_units(year, p, basis) * 100;
                    builder.Activity("1000", basis, year, p, net, 2 * net);
                    // Sales is stored negative and without debits: period 3 of 2025 goes in as
                    // -50300 cents and must read as 503, the same figure as account 1000.
                    builder.Activity("4000", basis, year, p, -net, 0);
                }
            }
        }
        std::array<std::int64_t, 13> budget2024{};
        std::array<std::int64_t, 13> budget2025{};
        for (int p = 0; p < 13; ++p) {
            // Index p holds period p + 1, so 2024 runs from 2001 to 2013 and 2025 from 1001 to
            // 1013. A budget taken from the wrong year is off by about 1000 and shows at once.
            budget2024[static_cast<size_t>(p)] = std::int64_t{2000 + p + 1} * 100;
            budget2025[static_cast<size_t>(p)] = std::int64_t{1000 + p + 1} * 100;
        }
        builder.Budget(2024, 1, "1000", 0, budget2024).Budget(2025, 1, "1000", 0, budget2025);
        builder.Build();
        ASSERT_NE(platform::xdll_load_module("LEDGCORE"), 0);
        m_glm = std::make_unique<GlmDataFile>(short{5}, kvioFile::ReadOnly, kvioFile::Shared);
        ASSERT_EQ(m_glm->getConstructorStatus(), GlmDataFile::kOpened);
    }

    // One read of a field. The value counts only when valid is true, so the 0 in the invalid rows
    // is a filler. A factor of 0 leaves the amount unscaled; 0.4 takes 40 percent of it.
    struct Case {
        const char* code;
        int rollback;
        bool valid;
        double value;
        const char* account = "1000";
        double factor = 0;
    };

    void Check(const std::vector<Case>& cases, bool thirteen) {
        PeriodInfo period;
        period.period = 6;
        period.thirteen_periods = thirteen;
        period.fiscal_year = 2025;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.code << " R=" << c.rollback << " account " << c.account);
            // Both cursors are made anew for each case, so no case can pass on a record that an
            // earlier one left current.
            AccountCursor account(kvAlpha(c.account), m_glm.get());
            ASSERT_EQ(account.FetchEQ(false), 0);
            BudgetCursor budget(m_glm.get());
            bool valid = false;
            const double value =
                get_gl_field_value(&account, &budget, c.code, 1, 0, static_cast<std::int16_t>(c.rollback),
                                   period, valid, c.factor);
            EXPECT_EQ(valid, c.valid);
            if (c.valid) {
                // A tolerance is needed because products such as 503 * 0.4 have no exact binary
                // form.
                EXPECT_NEAR(value, c.value, 1e-9);
            }
        }
    }

    // Members are destroyed in reverse order, so the data file goes before the company folder it
    // was opened in.
    testsupport::TempCompany m_company;
    std::unique_ptr<GlmDataFile> m_glm;
};

// Rollback moves the current period back and the code then counts from there. BAPER3 at rollback 6
// lands on period 12 of 2024 and gives 2003. ACRBAL at rollback 12 is the balance after period 6
// of 2024: 100000 + 2478 + 3678 + 2421 = 108577. At rollback 25 the position is period 5 of 2023,
// where activity can still be read but running totals and balances are refused.
TEST_F(LedgerValues, TwelvePeriodYear) {
    Build(false);
    // Year totals of the accrual net: 2022 2478, 2023 3678, 2024 4878; 2025 periods 1 to 6: 3021.
    Check(
        {
            {"ACRACT", 0, true, 506},
            {"ACRACT", 1, true, 505},
            {"ACRACT", 12, true, 406},
            {"ACRACT", 25, true, 305},
            {"AP3", 0, true, 503},
            {"AP3", 12, true, 403},
            {"AP3", 25, true, 302},
            {"AP11", 1, true, 406},
            {"AY", 1, true, 405},
            {"AHYP2#2", 0, true, 304},
            {"ADP3", 0, true, 1006},
            {"CP3", 0, true, 503 - 1006},
            {"ANTYTD", 0, true, 3021},
            {"ANTYTD", 1, true, 2515},
            {"ANTYTD", 12, true, 2421},
            {"ANTYTD", 25, false, 0},
            {"ACRBAL", 0, true, 114055},
            {"ACRBAL", 1, true, 113549},
            {"ACRBAL", 12, true, 108577},
            {"ACRBAL", 25, false, 0},
            {"ABALY1", 0, true, 111034},
            {"ABALY1", 12, true, 106156},
            {"QTDACT", 0, true, 504 + 505 + 506},
            {"QTDACT", 1, true, 504 + 505},
            {"AFP1", 0, true, 507},
            // Cash basis.
            {"ACCRACT", 1, true, 555},
            {"ACNTYTD", 0, true, 3021 + 6 * 50},
            {"ACAYP1", 12, true, 355},
            // Budgets: the rolled-back period lies in 2024 from rollback 6 on.
            {"BAPER3", 0, true, 1003},
            {"BAPER3", 6, true, 2003},
            {"CURBG", 1, true, 1005},
            {"YTDBG", 12, true, 2001 + 2002 + 2003 + 2004 + 2005 + 2006},
            // Monthly: month 2 is past, month 8 to come (its forecast is its budget).
            {"ZVP2", 0, true, 502},
            {"ZVP8", 0, true, 0},
            {"ZVP8F", 0, true, 1008},
            {"ZVP8Y", 0, true, 408},
            {"ZVP8", 1, true, 0},
            {"ZVP3", 12, true, 403},
            // A credit account reads with the sign turned; a partner's share scales the amount.
            {"AP3", 0, true, 503, "4000"},
            {"AP3", 0, true, 503 * 0.4, "1000", 0.4},
            {"ACRBAL", 12, true, 108577 * 0.25, "1000", 0.25},
        },
        false);
}

// The same rollbacks land one period later for each year they cross. Twelve back from period 6 of
// 2025 is period 7 of 2024, so ACRACT gives 407 where a 12-period year gives 406, and 25 back is
// period 7 of 2023. ZVP13 at rollback 12 is valid but 0, since month 13 is still to come as seen
// from period 7.
TEST_F(LedgerValues, ThirteenPeriodYear) {
    Build(true);
    Check(
        {
            {"ACRACT", 0, true, 506},
            {"ACRACT", 1, true, 505},
            {"ACRACT", 12, true, 407},
            {"ACRACT", 13, true, 406},
            {"ACRACT", 25, true, 307},
            {"AP12", 0, true, 407},
            {"AP12", 1, true, 406},
            {"AP3", 25, true, 304},
            {"ANTYTD", 12, true, 7 * 400 + 28},
            {"ANTYTD", 25, false, 0},
            {"ACNTYTD", 1, true, 5 * 550 + 15},
            {"BAPER13", 0, true, 1013},
            {"ZVP13F", 0, true, 1013},
            {"ZVP13", 12, true, 0},
            {"ZVP4", 12, true, 404},
            {"AP3", 1, true, 502 * 0.5, "1000", 0.5},
        },
        true);
}

} // namespace
