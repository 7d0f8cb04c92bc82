/*
 * Pins the lists of field codes that exist for each accounting method, field type and year length,
 * with no company or ledger involved. field_table hands out a whole list, and get_field_name picks
 * one code from it by index, so the order of entries matters as much as their presence. The tests
 * fix the sizes first, then what a 13th period adds, then that each code is recognised by the
 * predicates of its own family, and last the codes at chosen indexes. They share no state and can
 * run in any order.
 */
#include "gl/gl_field_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Expected number of entries for one method and type, in a year of 12 and of 13 periods.
struct SizeCase {
    ZVAccountingMethods method;
    ZVColumnFieldTypes type;
    size_t twelve;
    size_t thirteen;
};

// Two methods, four types and two year lengths make the sixteen. The gaps between the sizes are
// the codes the next test spells out: 170 - 159 = 11 is two single codes plus nine history years,
// and 183 - 170 = 13 is four plus nine.
TEST(GlFieldTables, SizesOfAllSixteenTables) {
    const SizeCase cases[] = {
        {kAccrualMethod, kIdentityAndBalanceFields, 159, 170},
        {kCashMethod, kIdentityAndBalanceFields, 159, 170},
        {kAccrualMethod, kBudgetFields, 17, 18},
        {kCashMethod, kBudgetFields, 17, 18},
        {kAccrualMethod, kDebitAndDerivedFields, 170, 183},
        {kCashMethod, kDebitAndDerivedFields, 170, 183},
        {kAccrualMethod, kMonthlyFields, 36, 39},
        {kCashMethod, kMonthlyFields, 36, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " type " << c.type);
        // Stops before the pointer is followed, because a combination without a table gives null.
        ASSERT_NE(field_table(c.method, c.type, false), nullptr);
        EXPECT_EQ(field_table(c.method, c.type, false)->size(), c.twelve);
        EXPECT_EQ(field_table(c.method, c.type, true)->size(), c.thirteen);
    }
}

// What a year of 13 periods adds to each table, and nothing else.
TEST(GlFieldTables, ThirteenPeriodTablesAddExactlyThePeriodTwelveAndThirteenCodes) {
    // The order in which the added codes are listed here is free, as both sides are sorted before
    // they are compared.
    struct Case {
        ZVAccountingMethods method;
        ZVColumnFieldTypes type;
        std::vector<std::string> added;
    };
    // Appends the codes for history years 2 to 10, nine in all, such as AHYP12#2 to AHYP12#10.
    // Year 1 has a code of its own, AYP12 for instance, so the numbering starts at 2. The stem is
    // passed in full because it follows no single pattern: AHDYP12 on accrual, but AHCDP12 on
    // cash.
    auto with_history = [](std::vector<std::string> codes, const std::string& stem) {
        for (int n = 2; n <= 10; ++n) {
            codes.push_back(stem + "#" + std::to_string(n));
        }
        return codes;
    };
    const Case cases[] = {
        {kAccrualMethod, kIdentityAndBalanceFields, with_history({"AP12", "AYP12"}, "AHYP12")},
        {kCashMethod, kIdentityAndBalanceFields, with_history({"ACP12", "ACAYP12"}, "AHCYP12")},
        {kAccrualMethod, kBudgetFields, {"BAPER13"}},
        {kCashMethod, kBudgetFields, {"BCPER13"}},
        {kAccrualMethod, kDebitAndDerivedFields,
         with_history({"ADP12", "ADYP12", "CP12", "CY1P12"}, "AHDYP12")},
        {kCashMethod, kDebitAndDerivedFields,
         with_history({"ACDP12", "ACDYP12", "CCP12", "CCY1P12"}, "AHCDP12")},
        {kAccrualMethod, kMonthlyFields, {"ZVP13", "ZVP13F", "ZVP13Y"}},
        {kCashMethod, kMonthlyFields, {"ZVP13C", "ZVP13FC", "ZVP13YC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " type " << c.type);
        const auto& twelve = *field_table(c.method, c.type, false);
        const auto& thirteen = *field_table(c.method, c.type, true);
        std::vector<std::string> added;
        for (const auto& code : thirteen) {
            // Each extra entry is collected, repeats included, so a code that was added twice also
            // fails the comparison.
            if (std::find(twelve.begin(), twelve.end(), code) == twelve.end()) {
                added.push_back(code);
            }
        }
        // Copied because the case is const and sorting works in place.
        std::vector<std::string> expected = c.added;
        std::sort(added.begin(), added.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(added, expected);
        // Every 12-period code is kept, in the same relative order.
        std::vector<std::string> kept;
        for (const auto& code : thirteen) {
            if (std::find(twelve.begin(), twelve.end(), code) != twelve.end()) {
                kept.push_back(code);
            }
        }
        // The added list alone would not notice a code that the longer table had dropped. This
        // comparison does, and it also fails if two shared codes swap places.
        EXPECT_EQ(kept, twelve);
    }
}

// The tables agree with the code families: every entry past the identity fields is an amount code of
// the table's kind and method, and no table repeats a code.
TEST(GlFieldTables, EveryEntryBelongsToItsTableFamily) {
    // The casts rely on the enumerators being numbered 0 to 1 and 0 to 3. A new method or type has
    // to be added to these loops by hand.
    for (int m = 0; m <= 1; ++m) {
        for (int t = 0; t <= 3; ++t) {
            for (bool thirteen : {false, true}) {
                const auto method = static_cast<ZVAccountingMethods>(m);
                const auto type = static_cast<ZVColumnFieldTypes>(t);
                const auto& table = *field_table(method, type, thirteen);
                const bool cash = method == kCashMethod;
                // Started afresh for each table, so uniqueness is checked within a table and not
                // across them.
                std::set<std::string> seen;
                for (size_t i = 0; i < table.size(); ++i) {
                    const std::string& code = table[i];
                    SCOPED_TRACE(code);
                    EXPECT_TRUE(seen.insert(code).second);
                    // The identity fields lead the first table only. They must not count as
                    // amounts, and they belong to no family, so the rest of the loop is skipped
                    // for them.
                    if (t == 0 && i < static_cast<size_t>(kIdentityFieldCount)) {
                        EXPECT_FALSE(is_currency_field(code));
                        continue;
                    }
                    EXPECT_TRUE(is_currency_field(code));
                    // Types 0 and 2 also accept derived codes, the ones worked out from other
                    // amounts: QTDACT sits in the first table and CQTDCR in the third. Budget
                    // codes of both methods share a single predicate.
                    switch (t) {
                    case 0:
                        EXPECT_TRUE((cash ? is_cash_credit_currency_field(code)
                                          : is_accr_credit_currency_field(code)) ||
                                    is_derived_currency_field(code));
                        break;
                    case 1:
                        EXPECT_TRUE(is_budget_field(code));
                        break;
                    case 2:
                        EXPECT_TRUE((cash ? is_cash_debit_currency_field(code)
                                          : is_accr_debit_currency_field(code)) ||
                                    is_derived_currency_field(code));
                        break;
                    default:
                        EXPECT_TRUE(cash ? is_monthly_cash_field(code) : is_monthly_accrual_field(code));
                    }
                }
            }
        }
    }
}

// The indexes sit at the edges where a shift would show. Index 4 is the first code past the
// identity fields, and 158, 169 and 38 are the last entries of tables of 159, 170 and 39.
// AHYP11#10 is at 157 in the short table while AHYP12#10 is at 168 in the long one, because the
// eleven added codes all fall before the closing QTDACT. The index is signed, so -1 has to be
// refused just like 159, which is one past the end.
TEST(GlFieldTables, FieldNameByIndex) {
    struct Case {
        ZVAccountingMethods method;
        ZVColumnFieldTypes type;
        int index;
        bool thirteen;
        const char* code;
    };
    const Case cases[] = {
        {kAccrualMethod, kIdentityAndBalanceFields, 0, false, "AACCT"},
        {kCashMethod, kIdentityAndBalanceFields, 3, true, "BSBASE"},
        {kAccrualMethod, kIdentityAndBalanceFields, 4, false, "ACRBAL"},
        {kAccrualMethod, kIdentityAndBalanceFields, 50, false, "AHY#2"},
        {kAccrualMethod, kIdentityAndBalanceFields, 158, false, "QTDACT"},
        {kAccrualMethod, kIdentityAndBalanceFields, 157, false, "AHYP11#10"},
        {kAccrualMethod, kIdentityAndBalanceFields, 168, true, "AHYP12#10"},
        {kCashMethod, kIdentityAndBalanceFields, 16, false, "ACBLY10"},
        {kCashMethod, kDebitAndDerivedFields, 170 - 1, false, "CQTDCR"},
        {kAccrualMethod, kBudgetFields, 13, true, "BAPER13"},
        {kCashMethod, kMonthlyFields, 38, true, "ZVP13YC"},
        // Outside a table, or no table at all: nothing.
        {kAccrualMethod, kIdentityAndBalanceFields, 159, false, ""},
        {kAccrualMethod, kIdentityAndBalanceFields, -1, false, ""},
        {kAccrualMethod, kFieldNotFound, 0, false, ""},
        {kAccrualMethod, kAccumulatorFields, 0, false, ""},
        {static_cast<ZVAccountingMethods>(2), kBudgetFields, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << "/" << c.type << "/" << c.index << "/" << c.thirteen);
        EXPECT_EQ(get_field_name(c.method, c.type, c.index, c.thirteen), c.code);
    }
}

} // namespace
