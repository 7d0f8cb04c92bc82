/*
 * Classifies GL field codes by their spelling alone. The tables list each family as exact texts or
 * numbered runs, and the is_ functions test a code against them through in_family,
 * in_history_family or monthly_period. The currency_family function answers from hash maps
 * instead, expanded once from the same tables, so its answers depend on the list of sources in
 * CurrencyCodes as well as on the tables. Comparison is exact, so a code in lower case matches
 * nothing.
 */
#include "model/gl_field_codes.h"

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// One entry of a code family: the exact text `head` when `first` is 0, otherwise `head`, a period
// number from `first` to `last` (written without leading zeros) and `tail`.
struct CodeRun {
    std::string_view head;
    int first = 0;
    int last = 0;
    std::string_view tail = {};
};

// The period number of `code` when it has the shape head + number + tail, else 0.
int numbered_part(std::string_view code, std::string_view head, std::string_view tail) {
    // Requiring more characters than head and tail together leaves at least one for the number,
    // which the front() call below relies on, and keeps head and tail from overlapping.
    if (code.size() <= head.size() + tail.size() || !code.starts_with(head) || !code.ends_with(tail)) {
        return 0;
    }
    std::string_view digits = code.substr(head.size(), code.size() - head.size() - tail.size());
    // A leading zero is refused, so "AP1" is a code and "AP01" is not. It also means a valid
    // number is never 0, which leaves 0 free to mean no match.
    if (digits.size() > 2 || digits.front() == '0') {
        return 0;
    }
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

bool matches(std::string_view code, const CodeRun& run) {
    if (run.first == 0) {
        return code == run.head;
    }
    // Exact texts and numbered runs may share a beginning. "APRADJ" tested against the run "AP"
    // leaves "RADJ", which is too long for a number, so the result is 0 and falls below first.
    int number = numbered_part(code, run.head, run.tail);
    return number >= run.first && number <= run.last;
}

bool in_family(std::string_view code, std::span<const CodeRun> family) {
    for (const CodeRun& run : family) {
        if (matches(code, run)) {
            return true;
        }
    }
    return false;
}

// A history code is its base code, "#" and the years back; the base must not be empty.
bool in_history_family(std::string_view code, std::span<const CodeRun> family) {
    std::size_t hash = code.find('#');
    if (hash == std::string_view::npos || hash == 0) {
        return false;
    }
    // Only the part before the "#" is compared, so "AHYP3#2" is judged as "AHYP3". What follows
    // the sign plays no part in the choice of family.
    return in_family(code.substr(0, hash), family);
}

constexpr CodeRun kAccrualBalances[] = {
    {"ACRBAL"}, {"AFTBAL"},    {"ABALYR"}, {"ABALY", 1, 10}, {"APRADJ"}, {"ANTYTD"},
    {"ANTYD1"}, {"AFP", 1, 6}, {"ACRACT"}, {"AP", 1, 12},    {"AY"},     {"AYP", 1, 12},
};
// The tenth code of the "ACBALY" run is spelled "ACBLY10", so the run stops at 9 and that code has
// its own entry.
constexpr CodeRun kCashBalances[] = {
    {"ACCRBAL"}, {"ACFTBAL"},    {"ACBALYR"}, {"ACBALY", 1, 9}, {"ACBLY10"}, {"ACPRADJ"},      {"ACNTYTD"},
    {"ACNTYD1"}, {"ACFP", 1, 6}, {"ACCRACT"}, {"ACP", 1, 12},   {"ACAY"},    {"ACAYP", 1, 12},
};
// The history tables hold bases, not whole codes: "AHY" alone belongs to no currency family, while
// "AHY#1" does.
constexpr CodeRun kAccrualNetHistory[] = {{"AHY"}, {"AHYP", 1, 12}};
constexpr CodeRun kCashNetHistory[] = {{"AHCY"}, {"AHCYP", 1, 12}};

constexpr CodeRun kAccrualDebits[] = {
    {"ADYTD"}, {"ADYTDY1"}, {"ADENDY1"}, {"ADFP", 1, 6}, {"ADACT"}, {"ADP", 1, 12}, {"ADY"}, {"ADYP", 1, 12},
};
// The cash spellings do not follow from the accrual ones by a fixed rule: "ADYTDY1" ends in a
// digit and "ACDYTDY" does not. Each table has to be kept as its own list.
constexpr CodeRun kCashDebits[] = {
    {"ACDYTD"}, {"ACDYTDY"},     {"ACDENDY"}, {"ACDFP", 1, 6},
    {"ACDACT"}, {"ACDP", 1, 12}, {"ACDY"},    {"ACDYP", 1, 12},
};
constexpr CodeRun kAccrualDebitHistory[] = {{"AHDY"}, {"AHDYP", 1, 12}};
constexpr CodeRun kCashDebitHistory[] = {{"AHCDY"}, {"AHCDP", 1, 12}};

constexpr CodeRun kDerived[] = {
    {"CYTD"},       {"CYTDY1"}, {"CENDY1"},       {"CACT"},    {"CP", 1, 12}, {"CY1"},     {"CY1P", 1, 12},
    {"QTDACT"},     {"QTDDB"},  {"QTDCR"},        {"CCYTD"},   {"CCYTDY1"},   {"CCENDY1"}, {"CCACT"},
    {"CCP", 1, 12}, {"CCY1"},   {"CCY1P", 1, 12}, {"CQTDACT"}, {"CQTDDB"},    {"CQTDCR"},
};

constexpr CodeRun kBudgets[] = {{"BAANN"}, {"BAPER", 1, 13}, {"BCANN"}, {"BCPER", 1, 13}};
// These two codes also fall in the runs of kBudgets, so a period 13 budget field is a budget
// currency field as well.
constexpr CodeRun kPeriod13Budgets[] = {{"BAPER13"}, {"BCPER13"}};
constexpr CodeRun kBudgetDerived[] = {
    {"CURBG"}, {"LASTBG"}, {"QTDBG"}, {"YTDBG"}, {"CCURBG"}, {"CLASTBG"}, {"CQTDBG"}, {"CYTDBG"},
};

// The six monthly families: "ZVP", the period 1 to 13, and the family's ending.
constexpr std::string_view kMonthlyAccrualCurrentYear = "";
constexpr std::string_view kMonthlyCashCurrentYear = "C";
constexpr std::string_view kMonthlyAccrualForecast = "F";
constexpr std::string_view kMonthlyCashForecast = "FC";
constexpr std::string_view kMonthlyAccrualPriorYear = "Y";
constexpr std::string_view kMonthlyCashPriorYear = "YC";

short monthly_period(std::string_view code, std::string_view ending) {
    // At most one ending fits a given code, because the rest must be all digits. "ZVP1FC" with the
    // ending "FC" leaves "1", but with "C" it leaves "1F", which is refused.
    int number = numbered_part(code, "ZVP", ending);
    // Two digits allow numbers up to 99, so the upper limit is checked here: "ZVP13" gives 13 and
    // "ZVP14" gives 0.
    return number <= 13 ? static_cast<short>(number) : 0;
}

bool is_monthly(std::string_view code, std::string_view ending) {
    return monthly_period(code, ending) != 0;
}

} // namespace

bool is_user_defined_currency_field(const std::string&) {
    return false;
}

bool is_budget_currency_field(const std::string& code) {
    return in_family(code, kBudgets);
}

bool is_period_13_budget_field(const std::string& code) {
    return in_family(code, kPeriod13Budgets);
}

bool is_budget_derived_field(const std::string& code) {
    return in_family(code, kBudgetDerived);
}

bool is_budget_field(const std::string& code) {
    return is_budget_currency_field(code) || is_budget_derived_field(code);
}

bool is_accr_credit_currency_field(const std::string& code) {
    return in_family(code, kAccrualBalances) || in_history_family(code, kAccrualNetHistory);
}

bool is_cash_credit_currency_field(const std::string& code) {
    return in_family(code, kCashBalances) || in_history_family(code, kCashNetHistory);
}

bool is_accr_debit_currency_field(const std::string& code) {
    return in_family(code, kAccrualDebits) || in_history_family(code, kAccrualDebitHistory);
}

bool is_cash_debit_currency_field(const std::string& code) {
    return in_family(code, kCashDebits) || in_history_family(code, kCashDebitHistory);
}

bool is_balance_currency_field(const std::string& code) {
    return is_accr_credit_currency_field(code) || is_cash_credit_currency_field(code) ||
           is_accr_debit_currency_field(code) || is_cash_debit_currency_field(code);
}

bool is_derived_currency_field(const std::string& code) {
    return in_family(code, kDerived);
}

bool is_account_field(const std::string& code) {
    return code == "AACCT";
}

bool is_base_account_field(const std::string& code) {
    return code == "BSBASE";
}

bool is_title_field(const std::string& code) {
    return code == "ATITLE";
}

bool is_owners_acct_field(const std::string& code) {
    return code == "AOWNACT";
}

bool is_monthly_accrual_forecasted_field(const std::string& code) {
    return is_monthly(code, kMonthlyAccrualForecast);
}

bool is_monthly_cash_forecasted_field(const std::string& code) {
    return is_monthly(code, kMonthlyCashForecast);
}

bool is_monthly_accrual_non_forecasted_curr_year_field(const std::string& code) {
    return is_monthly(code, kMonthlyAccrualCurrentYear);
}

bool is_monthly_cash_non_forecasted_curr_year_field(const std::string& code) {
    return is_monthly(code, kMonthlyCashCurrentYear);
}

bool is_monthly_accrual_non_forecasted_prior_year_field(const std::string& code) {
    return is_monthly(code, kMonthlyAccrualPriorYear);
}

bool is_monthly_cash_non_forecasted_prior_year_field(const std::string& code) {
    return is_monthly(code, kMonthlyCashPriorYear);
}

bool is_monthly_accrual_field(const std::string& code) {
    return is_monthly_accrual_non_forecasted_curr_year_field(code) ||
           is_monthly_accrual_forecasted_field(code) ||
           is_monthly_accrual_non_forecasted_prior_year_field(code);
}

bool is_monthly_cash_field(const std::string& code) {
    return is_monthly_cash_non_forecasted_curr_year_field(code) || is_monthly_cash_forecasted_field(code) ||
           is_monthly_cash_non_forecasted_prior_year_field(code);
}

bool is_monthly_forecasted_field(const std::string& code) {
    return is_monthly_accrual_forecasted_field(code) || is_monthly_cash_forecasted_field(code);
}

bool is_monthly_non_forecasted_field(const std::string& code) {
    return is_monthly_accrual_non_forecasted_curr_year_field(code) ||
           is_monthly_cash_non_forecasted_curr_year_field(code) ||
           is_monthly_accrual_non_forecasted_prior_year_field(code) ||
           is_monthly_cash_non_forecasted_prior_year_field(code);
}

bool is_monthly_prior_year_field(const std::string& code) {
    return is_monthly_accrual_non_forecasted_prior_year_field(code) ||
           is_monthly_cash_non_forecasted_prior_year_field(code);
}

bool is_monthly_field(const std::string& code) {
    return is_monthly_forecasted_field(code) || is_monthly_non_forecasted_field(code);
}

bool is_field_uses_budget(const std::string& code) {
    // Forecasted monthly fields count as budget users besides the budget codes themselves, so
    // "ZVP3F" is true and "ZVP3" is false.
    return is_budget_field(code) || is_monthly_forecasted_field(code);
}

namespace {

// The currency codes and their families, made once: whole codes in one map, the bases a history
// code has before its "#" in the other. Asked for every value of every printed line, so one lookup
// replaces walking the families code by code. Filled in the order of CurrencyFamily, the first
// family of a code kept.
struct CurrencyCodes {
    CurrencyCodes() {
        struct Source {
            CurrencyFamily family;
            std::span<const CodeRun> runs;
            bool history;
        };
        // A table must be listed here to be known to currency_family; adding it only to one of the
        // is_ functions would make the two disagree. The flag marks tables whose entries are bases
        // before a "#", which go into their own map so that a bare base is not taken for a whole
        // code.
        const Source sources[] = {
            {CurrencyFamily::Balance, kAccrualBalances, false},
            {CurrencyFamily::Balance, kCashBalances, false},
            {CurrencyFamily::Balance, kAccrualDebits, false},
            {CurrencyFamily::Balance, kCashDebits, false},
            {CurrencyFamily::Balance, kAccrualNetHistory, true},
            {CurrencyFamily::Balance, kCashNetHistory, true},
            {CurrencyFamily::Balance, kAccrualDebitHistory, true},
            {CurrencyFamily::Balance, kCashDebitHistory, true},
            {CurrencyFamily::Derived, kDerived, false},
            {CurrencyFamily::Budget, kBudgets, false},
            {CurrencyFamily::BudgetDerived, kBudgetDerived, false},
        };
        for (const Source& source : sources) {
            auto& codes = source.history ? historyBases : whole;
            for (const CodeRun& run : source.runs) {
                if (run.first == 0) {
                    // The head is a view of a string literal, which lasts as long as the program,
                    // so it can be a key without being kept.
                    codes.emplace(run.head, source.family);
                    continue;
                }
                for (int n = run.first; n <= run.last; ++n) {
                    // A numbered code is built at run time, so its text must be owned by the deque
                    // before a map can hold a view of it. The run "AP" from 1 to 12 adds "AP1" to
                    // "AP12".
                    codes.emplace(Keep(std::string(run.head) + std::to_string(n) + std::string(run.tail)),
                                  source.family);
                }
            }
        }
        for (std::string_view ending :
             {kMonthlyAccrualCurrentYear, kMonthlyCashCurrentYear, kMonthlyAccrualForecast,
              kMonthlyCashForecast, kMonthlyAccrualPriorYear, kMonthlyCashPriorYear}) {
            // The monthly codes have no table of runs, so they are spelled out from the endings,
            // from "ZVP1" to "ZVP13YC". The limit of 13 has to agree with monthly_period.
            for (int n = 1; n <= 13; ++n) {
                whole.emplace(Keep("ZVP" + std::to_string(n) + std::string(ending)), CurrencyFamily::Monthly);
            }
        }
    }
    // A deque keeps its elements in place as it grows: the maps' views of them stay valid.
    std::string_view Keep(std::string text) { return texts.emplace_back(std::move(text)); }

    std::deque<std::string> texts;
    // The keys are views into texts or into literals. A copied object would have maps still
    // pointing into the texts of the original, so one instance is built in place and used.
    std::unordered_map<std::string_view, CurrencyFamily> whole;
    std::unordered_map<std::string_view, CurrencyFamily> historyBases;
};

} // namespace

CurrencyFamily currency_family(const std::string& code) {
    // Built on the first call and constant from then on; the language guarantees that the
    // initialisation runs once even when several threads arrive together.
    static const CurrencyCodes codes;
    if (auto it = codes.whole.find(code); it != codes.whole.end()) {
        return it->second;
    }
    // No whole code contains a "#", so a history code always gets past the first lookup. "AHYP3#2"
    // is then looked up as "AHYP3" and gives Balance; a code that starts with "#" has no base and
    // gives None.
    const std::size_t hash = code.find('#');
    if (hash == std::string::npos || hash == 0) {
        return CurrencyFamily::None;
    }
    auto it = codes.historyBases.find(std::string_view(code).substr(0, hash));
    return it != codes.historyBases.end() ? it->second : CurrencyFamily::None;
}

bool is_currency_field(const std::string& code) {
    return currency_family(code) != CurrencyFamily::None;
}

short translate_monthly_field_to_period(const std::string& code) {
    // Since no code fits two endings, the order of this list does not affect the result. "ZVP12YC"
    // fails the first five endings and gives 12 on the last.
    for (std::string_view ending :
         {kMonthlyAccrualCurrentYear, kMonthlyCashCurrentYear, kMonthlyAccrualForecast, kMonthlyCashForecast,
          kMonthlyAccrualPriorYear, kMonthlyCashPriorYear}) {
        if (short period = monthly_period(code, ending); period != 0) {
            return period;
        }
    }
    return 0;
}
