/*
 * Checks the predicates that sort field codes into families, the combined currency check, and the
 * period number taken from a monthly code. One test walks a table of predicates with codes that
 * must pass or fail. A second one joins heads, numbers, endings and suffixes into codes and
 * compares is_currency_field and currency_family with answers put together from the single
 * predicates, so it needs no expected value for each code. The last one reads periods and expects
 * 0 where a code is not monthly.
 */
#include "model/gl_field_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Predicate = bool (*)(const std::string&);

// A row ties one predicate to the codes it must accept and refuse. Either list may be empty: the
// user defined row accepts nothing, so only its refusals are checked. The name appears in the
// trace of a failing row.
struct PredicateCase {
    const char* name;
    Predicate predicate;
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
};

// The families at their edges: first and last period, the odd members, and the near misses.
const std::vector<PredicateCase> kPredicateCases = {
    {"budget currency",
     is_budget_currency_field,
     {"BAANN", "BAPER1", "BAPER13", "BCANN", "BCPER13"},
     {"BAPER0", "BAPER14", "BAPER01", "CURBG", "baann", ""}},
    {"period 13 budget", is_period_13_budget_field, {"BAPER13", "BCPER13"}, {"BAPER12", "BAPER3"}},
    {"budget derived",
     is_budget_derived_field,
     {"CURBG", "LASTBG", "QTDBG", "YTDBG", "CCURBG", "CLASTBG", "CQTDBG", "CYTDBG"},
     {"BAANN", "CYTD"}},
    {"budget", is_budget_field, {"BAPER7", "YTDBG"}, {"ZVP1F", "ACRBAL"}},
    {"accrual credit",
     is_accr_credit_currency_field,
     {"ACRBAL", "ABALY1", "ABALY10", "AFP1", "AFP6", "AP12", "AY", "AYP12", "AHY#2", "AHYP4#3", "AHYP12#10",
      "AHYP1#"},
     {"ABALY11", "AFP7", "AP13", "AHYP3", "AHY", "#3", "ACRBAL#2", "ATITLE#2", "ACCRBAL"}},
    {"cash credit",
     is_cash_credit_currency_field,
     {"ACCRBAL", "ACBALY9", "ACBLY10", "ACFP6", "ACP12", "ACAY", "ACAYP1", "AHCY#4", "AHCYP12#2"},
     {"ACBALY10", "ACRBAL", "AHCYP5"}},
    {"accrual debit",
     is_accr_debit_currency_field,
     {"ADYTD", "ADYTDY1", "ADENDY1", "ADFP6", "ADACT", "ADP1", "ADY", "ADYP12", "AHDY#2", "AHDYP11#9"},
     {"ADFP7", "AHDYP2", "ACDYTD"}},
    {"cash debit",
     is_cash_debit_currency_field,
     {"ACDYTD", "ACDYTDY", "ACDENDY", "ACDFP1", "ACDACT", "ACDP12", "ACDY", "ACDYP1", "AHCDY#3",
      "AHCDP12#10"},
     {"AHCDYP1#2", "ACDYTDY1", "ADYTD"}},
    {"balance", is_balance_currency_field, {"AP1", "ACP1", "ADP1", "ACDP1", "AHYP4#3"}, {"CP1", "BAANN"}},
    {"derived",
     is_derived_currency_field,
     {"CYTD", "CYTDY1", "CENDY1", "CACT", "CP12", "CY1", "CY1P12", "QTDACT", "QTDDB", "QTDCR", "CCYTD",
      "CCP1", "CCY1P12", "CQTDCR"},
     {"CP13", "CY1P13", "CURBG", "QTDBG"}},
    {"account", is_account_field, {"AACCT"}, {"aacct", "AACCT#2"}},
    {"base account", is_base_account_field, {"BSBASE"}, {"BSBASE "}},
    {"title", is_title_field, {"ATITLE"}, {"ATITLE#2"}},
    {"owner's account", is_owners_acct_field, {"AOWNACT"}, {"AACCT"}},
    {"monthly accrual forecast",
     is_monthly_accrual_forecasted_field,
     {"ZVP1F", "ZVP13F"},
     {"ZVP14F", "ZVP1FC", "ZVP1"}},
    {"monthly cash forecast", is_monthly_cash_forecasted_field, {"ZVP1FC", "ZVP13FC"}, {"ZVP1F"}},
    {"monthly accrual current year",
     is_monthly_accrual_non_forecasted_curr_year_field,
     {"ZVP1", "ZVP13"},
     {"ZVP0", "ZVP14", "ZVP", "ZVP1C", "ZVP01"}},
    {"monthly cash current year",
     is_monthly_cash_non_forecasted_curr_year_field,
     {"ZVP1C", "ZVP13C"},
     {"ZVP1YC", "ZVP1"}},
    {"monthly accrual prior year",
     is_monthly_accrual_non_forecasted_prior_year_field,
     {"ZVP1Y", "ZVP13Y"},
     {"ZVP1YC"}},
    {"monthly cash prior year",
     is_monthly_cash_non_forecasted_prior_year_field,
     {"ZVP1YC", "ZVP13YC"},
     {"ZVP1Y"}},
    {"monthly accrual", is_monthly_accrual_field, {"ZVP2", "ZVP2F", "ZVP2Y"}, {"ZVP2C", "ZVP2FC"}},
    {"monthly cash", is_monthly_cash_field, {"ZVP2C", "ZVP2FC", "ZVP2YC"}, {"ZVP2F"}},
    {"monthly forecast", is_monthly_forecasted_field, {"ZVP3F", "ZVP3FC"}, {"ZVP3", "ZVP3Y"}},
    {"monthly non-forecast",
     is_monthly_non_forecasted_field,
     {"ZVP3", "ZVP3C", "ZVP3Y", "ZVP3YC"},
     {"ZVP3F", "ZVP3FC"}},
    {"monthly prior year", is_monthly_prior_year_field, {"ZVP4Y", "ZVP4YC"}, {"ZVP4", "ZVP4F"}},
    {"monthly", is_monthly_field, {"ZVP5", "ZVP5FC"}, {"ZVP14", "AP5"}},
    {"uses budget", is_field_uses_budget, {"BAANN", "CURBG", "ZVP6F", "ZVP6FC"}, {"ZVP6", "CYTD", "AP1"}},
    {"currency",
     is_currency_field,
     {"BAPER1", "CURBG", "CYTD", "ACRBAL", "AHYP3#2", "ZVP9Y"},
     {"AACCT", "ATITLE", "AOWNACT", "BSBASE", "AHYP3", "ACBALY10", "", "XYZ"}},
    {"user defined", is_user_defined_currency_field, {}, {"ACRBAL", "AACCT", "", "USER1"}},
};

// Each code is checked on its own and printed on failure, so one wrong answer does not hide the
// others in the row.
TEST(GlFieldCodes, PredicatesAcceptTheirFamiliesAndNothingElse) {
    for (const PredicateCase& c : kPredicateCases) {
        SCOPED_TRACE(c.name);
        for (const std::string& code : c.accepted) {
            EXPECT_TRUE(c.predicate(code)) << code;
        }
        for (const std::string& code : c.refused) {
            EXPECT_FALSE(c.predicate(code)) << code;
        }
    }
}

// The currency check and the family of a code answer from their own table of codes: they must
// agree with the families it is made of on every head, period number (with the near misses 0, 00, 01 and past
// the last) and ending, with and without a history suffix.
TEST(GlFieldCodes, CurrencyCheckAgreesWithItsFamilies) {
    // The 46 heads, 13 numbers, 7 endings and 4 suffixes give 16,744 combinations. The last heads
    // are not currency heads: three other fields, the empty string, a lone letter and a lower-case
    // spelling. With them the check also sees codes that must be refused from the first character
    // on.
    const std::vector<std::string> heads = {
        "ACRBAL", "ABALY",  "AFP",    "AP",     "AY",    "AYP",   "ACCRBAL", "ACBALY", "ACBLY",  "ACFP",
        "ACP",    "ACAY",   "ACAYP",  "AHY",    "AHYP",  "AHCY",  "AHCYP",   "ADYTD",  "ADFP",   "ADP",
        "ADYP",   "ACDFP",  "ACDP",   "ACDYP",  "AHDY",  "AHDYP", "AHCDY",   "AHCDP",  "CYTD",   "CP",
        "CY1P",   "CCP",    "CCY1P",  "QTDACT", "BAANN", "BAPER", "BCPER",   "CURBG",  "CYTDBG", "ZVP",
        "AACCT",  "ATITLE", "BSBASE", "",       "A",     "acrbal"};
    // The numbers sit on both sides of the family limits: AFP stops at 6, ACBALY at 9, AP at 12
    // and ZVP at 13. The leading zeros and the three-digit 100 must not pass as a period.
    const std::vector<std::string> numbers = {"",  "0",  "00", "01", "1",  "6",  "7",
                                              "9", "10", "12", "13", "14", "100"};
    // C, F, FC, Y and YC are the endings of the monthly codes, while X belongs to none of them and
    // must spoil a code such as ZVP1.
    const std::vector<std::string> tails = {"", "C", "F", "FC", "Y", "YC", "X"};
    // The lone # matters because a history code needs the mark but not a number after it: AHYP1#
    // is accepted, while AHYP3 without a mark is refused.
    const std::vector<std::string> histories = {"", "#", "#2", "#10"};
    // Four predicates are enough for five families, since is_budget_field covers both the budget
    // codes and the derived budget codes.
    auto families = [](const std::string& code) {
        return is_budget_field(code) || is_derived_currency_field(code) || is_balance_currency_field(code) ||
               is_monthly_field(code);
    };
    // The family the value readers took by asking the predicates in turn.
    auto first_family = [](const std::string& code) {
        // The first predicate that agrees decides, so this order is part of the expected answer
        // should a code ever fit two families. Here the two budget families are asked separately
        // because they have different results, and a code that fits nowhere gives None.
        if (is_balance_currency_field(code)) {
            return CurrencyFamily::Balance;
        }
        if (is_derived_currency_field(code)) {
            return CurrencyFamily::Derived;
        }
        if (is_budget_currency_field(code)) {
            return CurrencyFamily::Budget;
        }
        if (is_budget_derived_field(code)) {
            return CurrencyFamily::BudgetDerived;
        }
        return is_monthly_field(code) ? CurrencyFamily::Monthly : CurrencyFamily::None;
    };
    int accepted = 0;
    for (const std::string& head : heads) {
        for (const std::string& number : numbers) {
            for (const std::string& tail : tails) {
                for (const std::string& history : histories) {
                    // The parts are joined in the fixed order head, number, ending, suffix: ZVP,
                    // 1, FC and no suffix give ZVP1FC, and AHYP, 1, no ending and #2 give AHYP1#2.
                    std::string code = head;
                    code.append(number).append(tail).append(history);
                    EXPECT_EQ(is_currency_field(code), families(code)) << code;
                    EXPECT_EQ(currency_family(code), first_family(code)) << code;
                    // Counts by the single predicates and not by the combined check. Without the
                    // lower bound after the loops, both sides could refuse every code and still
                    // agree.
                    accepted += families(code) ? 1 : 0;
                }
            }
        }
    }
    // The cases reach into every family rather than only refusals.
    EXPECT_GT(accepted, 200);
}

TEST(GlFieldCodes, MonthlyCodeGivesItsPeriod) {
    struct Case {
        const char* code;
        short period;
    };
    // The second row holds the refusals. ZVP14 is past the last period, ZVP has no number, and
    // ZVP1X starts like a valid code but has an unknown ending, so its 1 must not be returned. As
    // no period is numbered 0, that result cannot be mistaken for a real one.
    const Case cases[] = {{"ZVP7FC", 7}, {"ZVP13YC", 13}, {"ZVP1", 1}, {"ZVP12F", 12}, {"ZVP10C", 10},
                          {"ZVP14", 0},  {"ACRBAL", 0},   {"ZVP", 0},  {"ZVP0", 0},    {"ZVP1X", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(translate_monthly_field_to_period(c.code), c.period);
    }
}

} // namespace
