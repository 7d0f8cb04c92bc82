/*
 * Computes the amount of one GL field code for one account, optionally rolled back a number of
 * periods. get_gl_field_value makes an Evaluator for the call, which picks a code family, turns
 * the code into slots, stored totals or budget periods, and reads them through the account or
 * budget cursor. Slots count periods back from the current one, in blocks of 13 for each year.
 * Failure travels through one shared flag, the caller's `valid`: helpers clear it and return a
 * number anyway, so code that combines reads tests the flag between them. delete_chars is a
 * separate text helper.
 */
#include "gl/gl_field_value.h"

#include <functional>
#include <optional>
#include <string_view>

#include "gl/account_cursor.h"
#include "gl/budget_cursor.h"
#include "model/gl_field_codes.h"

namespace {

// Activity kinds of a slot read: net or debit activity, accrual or cash, this year or a year earlier.
enum Kind : int {
    kAccrNet = 0,
    kAccrNetYearAgo = 1,
    kAccrDebit = 2,
    kAccrDebitYearAgo = 3,
    kCashNet = 4,
    kCashNetYearAgo = 5,
    kCashDebit = 6,
    kCashDebitYearAgo = 7,
};

// The block size stays 13 even for a year of 12 periods, which leaves position 12 of each block
// unused. Slot 13 is therefore the current period a year ago in both cases.
constexpr int kSlotsPerYear = 13;

// n when code is exactly stem followed by the decimal n (no sign, no leading zero) with lo <= n <= hi.
std::optional<int> numbered(std::string_view code, std::string_view stem, int lo, int hi) {
    // A code equal to the stem has no number and is refused here, which also keeps digits[0] below
    // within bounds.
    if (code.size() <= stem.size() || !code.starts_with(stem)) {
        return std::nullopt;
    }
    const std::string_view digits = code.substr(stem.size());
    // The exact match keeps similar names apart: "AYP3" against the stem "AY" leaves "P3" and
    // fails on the letter, while "AP12" against "AP" gives 12.
    if (digits.size() > 2 || digits[0] == '0') {
        return std::nullopt;
    }
    int n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        n = n * 10 + (ch - '0');
    }
    if (n < lo || n > hi) {
        return std::nullopt;
    }
    return n;
}

// The last quarter takes whatever is left, so in a year of 13 periods it runs from 10 to 13 and
// has four periods.
int quarter_start(int period) {
    if (period <= 3) {
        return 1;
    }
    if (period <= 6) {
        return 4;
    }
    if (period <= 9) {
        return 7;
    }
    return 10;
}

// Serves a single evaluation. It keeps references to the account and to the caller's flag, so it
// must not outlive either.
class Evaluator {
public:
    Evaluator(const AccountCursor& account, BudgetCursor* budget, std::uint16_t budget_type,
              std::int16_t year_offset, const PeriodInfo& period, bool& valid)
        : m_acct(account), m_budget(budget), m_type(budget_type), m_offset(year_offset), m_p(period.period),
          m_n(periods_in_year(period.thirteen_periods)), m_y(period.fiscal_year),
          m_thirteen(period.thirteen_periods), m_valid(valid) {}

    double dispatch(const std::string& code, int r) {
        switch (currency_family(code)) {
        case CurrencyFamily::Balance:
            return balance_family(code, r);
        case CurrencyFamily::Derived:
            // An empty optional means "not one of my codes", and only then is the next group
            // tried. A known code that cannot be computed returns 0 with the flag cleared, which
            // ends the search here.
            if (auto v = accrual_derived(code, r)) {
                return *v;
            }
            if (auto v = cash_derived(code, r)) {
                return *v;
            }
            return invalid();
        case CurrencyFamily::Budget:
            return budget_value(code, r);
        case CurrencyFamily::BudgetDerived:
            return budget_derived(code, r);
        case CurrencyFamily::Monthly:
            return monthly(code, r);
        case CurrencyFamily::None:
            break;
        }
        return invalid();
    }

private:
    double invalid() {
        // The flag is only ever cleared inside the class, so an early failure cannot be hidden by
        // a later successful read. The 0 is a filler and lets callers write `return invalid();`.
        m_valid = false;
        return 0;
    }

    // --- slot reads ---------------------------------------------------------------------------

    double period_slot_value(int slot, int kind) {
        int limit = 0;
        if (kind == kAccrNet || kind == kAccrDebit || kind == kCashNet || kind == kCashDebit) {
            // Slots cover the current year and ten years back: 10 * 13 + 12 = 142, or 141 when
            // position 12 does not exist.
            limit = m_thirteen ? 142 : 141;
        } else if (kind == kAccrNetYearAgo || kind == kAccrDebitYearAgo || kind == kCashNetYearAgo ||
                   kind == kCashDebitYearAgo) {
            // These kinds add 13 to the slot before reading, so their limit is 13 lower: 129 + 13
            // = 142.
            limit = m_thirteen ? 129 : 128;
        } else {
            return invalid();
        }
        if (slot < 0 || slot > limit) {
            return invalid();
        }
        const auto s = static_cast<std::uint16_t>(slot);
        const auto s13 = static_cast<std::uint16_t>(slot + kSlotsPerYear);
        switch (kind) {
        case kAccrNet:
            return m_acct.GetAccrAct(s);
        case kAccrNetYearAgo:
            return m_acct.GetAccrAct(s13);
        case kAccrDebit:
            return m_acct.GetAccrDebitAct(s);
        case kAccrDebitYearAgo:
            return m_acct.GetAccrDebitAct(s13);
        case kCashNet:
            return m_acct.GetCashAct(s);
        case kCashNetYearAgo:
            return m_acct.GetCashAct(s13);
        case kCashDebit:
            return m_acct.GetCashDebitAct(s);
        // Only kCashDebitYearAgo gets here, because the limit check above has already refused
        // unknown kinds.
        default:
            return m_acct.GetCashDebitAct(s13);
        }
    }

    // The slot of code slot c seen r periods back. A year of 12 periods has no position 12 in its
    // year-blocks, so every block boundary the rollback crosses adds one slot.
    double relative_slot_value(int r, int kind, int c) {
        int d = c + r;
        if (!m_thirteen && r > 0) {
            if (r >= 12) {
                // Each full year of rollback passes one unused position. For c = 0 and r = 14, d
                // becomes 15, which is position 2 of the block a year ago.
                d += r / 12;
            }
            // Crossing a block boundary with the remainder of the rollback skips position 12 once more.
            if (c % kSlotsPerYear > d % kSlotsPerYear) {
                d += 1;
            }
            // A result that lands on the unused position itself moves to the start of the next
            // block. For c = 5 and r = 7, d is 12 and becomes 13, exactly one year back.
            if ((d + 1) % kSlotsPerYear == 0) {
                d += 1;
            }
        }
        const double value = period_slot_value(d, kind);
        // A code for position 12, such as AP12, names a period that a 12-period year does not
        // have. It counts as a valid 0, but the read comes first so that a slot out of range still
        // clears the flag.
        if (m_valid && !m_thirteen && (c + 1) % kSlotsPerYear == 0) {
            return 0;
        }
        return value;
    }

    double credit_slot_value(int net_kind, int debit_kind, int c, int r) {
        // Credits are not read directly but derived as net less debits, and keep the sign they
        // have within the net: a net of 70 with debits of 100 gives -30.
        const double net = relative_slot_value(r, net_kind, c);
        if (!m_valid) {
            return 0;
        }
        return net - relative_slot_value(r, debit_kind, c);
    }

    // The slot that lies t periods back (t within a year of the current position).
    int slot_of_periods_back(int t) const { return m_thirteen ? t : (t / 12) * kSlotsPerYear + t % 12; }

    // A year-to-date or balance amount rolled back: the base less the activity of the periods rolled
    // over. Once the rollback passes the current period, the alternate base (last year's end) is used.
    double rolled_back_amount(const std::function<double()>& base, const std::function<double()>* alternate,
                              int kind, int r) {
        double start_value = 0;
        int first = 0;
        int last = 0; // exclusive
        // With current period 3, r = 1 takes the base less slot 0. The bases are passed as
        // functions so that only the one needed is read.
        if (r < m_p) {
            start_value = base();
            last = r;
        } else {
            if (alternate == nullptr) {
                return invalid();
            }
            // With current period 3 and r = 5, two periods lie beyond the year start, so the
            // result is last year's end less slots 3 and 4. When r equals the current period
            // nothing is subtracted. A full year or more beyond is refused, since the alternate is
            // the end of one particular year.
            const int beyond = r - m_p;
            if (beyond >= m_n) {
                return invalid();
            }
            start_value = (*alternate)();
            first = m_p;
            last = m_p + beyond;
        }
        double sum = 0;
        for (int i = first; i < last; ++i) {
            // From the twelfth period back the slot moves up by one, to step over position 12 in a
            // 12-period year.
            const int slot = (!m_thirteen && i >= 12) ? i + 1 : i;
            sum += period_slot_value(slot, kind);
            if (!m_valid) {
                return 0;
            }
        }
        return start_value - sum;
    }

    // Only the net kinds are passed in. Without a rollback the stored total is used; otherwise the
    // periods from the rolled-back one to the start of its fiscal year are added up.
    double ytd_net_value(int r, int kind) {
        if (r == 0) {
            return kind == kAccrNet ? m_acct.GetAccrYTDNet() : m_acct.GetCashYTDNet();
        }
        // This is how many periods of its year the rolled-back position has completed. With
        // current period 5 of 12, r = 2 gives 3 (slots 2 to 4), and r = 7 reaches period 10 of
        // last year and gives 10.
        const int n = r < m_p ? m_p - r : m_p - r + m_n;
        // A rollback more than a year back leaves no periods to add: that is no value, not 0.
        if (n <= 0) {
            return invalid();
        }
        double sum = 0;
        // The loop counts periods, not slots, and slot_of_periods_back converts each one. After a
        // failed read the partial sum is still returned, with the flag cleared.
        for (int j = 0; j < n; ++j) {
            sum += period_slot_value(slot_of_periods_back(r + j), kind);
            if (!m_valid) {
                break;
            }
        }
        return sum;
    }

    // --- balance family -----------------------------------------------------------------------

    double balance_family(const std::string& code, int r) {
        // The groups are tried in turn until one knows the code. The names are matched exactly, so
        // no code belongs to two groups. Monthly fields also end up here, through
        // monthly_activity.
        if (auto v = balances_and_ytd(code, r)) {
            return *v;
        }
        // Future activity takes no rollback: its amounts, like the future balances below, are the
        // same for every r.
        if (auto v = future_activity(code)) {
            return *v;
        }
        if (auto v = year_end_balances(code, r)) {
            return *v;
        }
        if (auto v = activity_by_slot(code, r, false)) {
            return *v;
        }
        if (auto v = activity_by_slot(code, r, true)) {
            return *v;
        }
        if (code == "ANTYTD") {
            return ytd_net_value(r, kAccrNet);
        }
        if (code == "ACNTYTD") {
            return ytd_net_value(r, kCashNet);
        }
        if (code == "APRADJ" || code == "ACPRADJ") {
            // The adjustment is one amount for the current fiscal year. A rollback within the year
            // leaves it unchanged, and one that leaves the year has no value.
            if (r >= m_p) {
                return invalid();
            }
            return code == "APRADJ" ? m_acct.GetAccrPriorYrAdjustment() : m_acct.GetCashPriorYrAdjustment();
        }
        if (code == "AFTBAL") {
            return m_acct.GetAccrFutureBalance();
        }
        if (code == "ACFTBAL") {
            return m_acct.GetCashFutureBalance();
        }
        return invalid();
    }

    std::optional<double> balances_and_ytd(const std::string& code, int r) {
        // Asked for every value of these codes: the table is fixed, and only the row of the code
        // is made into the reads the rollback takes.
        using Read = double (*)(const AccountCursor&);
        struct Row {
            const char* code;
            Read base;
            Read alternate; // null: none
            int kind;
        };
        // `kind` must match the base, because its periods are the ones subtracted from it. A base
        // from a year ago takes a year-ago kind, and its alternate, if it has one, is the year end
        // two years back.
        static constexpr Row rows[] = {
            {"ACRBAL", [](const AccountCursor& a) { return a.GetAccrCurrentBalance(); },
             [](const AccountCursor& a) { return a.GetAccrEndBalanceXYrsAgo(1); }, kAccrNet},
            {"ACCRBAL", [](const AccountCursor& a) { return a.GetCashCurrentBalance(); },
             [](const AccountCursor& a) { return a.GetCashEndBalanceXYrsAgo(1); }, kCashNet},
            {"ABALYR", [](const AccountCursor& a) { return a.GetAccrBalance1YrAgo(); },
             [](const AccountCursor& a) { return a.GetAccrEndBalanceXYrsAgo(2); }, kAccrNetYearAgo},
            {"ACBALYR", [](const AccountCursor& a) { return a.GetCashBalance1YrAgo(); },
             [](const AccountCursor& a) { return a.GetCashEndBalanceXYrsAgo(2); }, kCashNetYearAgo},
            {"ANTYD1", [](const AccountCursor& a) { return a.GetAccrYTDNet1YrAgo(); }, nullptr,
             kAccrNetYearAgo},
            {"ACNTYD1", [](const AccountCursor& a) { return a.GetCashYTDNet1YrAgo(); }, nullptr,
             kCashNetYearAgo},
            {"ADYTD", [](const AccountCursor& a) { return a.GetAccrDebitYTD(); },
             [](const AccountCursor& a) { return a.GetAccrDebitEnd1YrAgo(); }, kAccrDebit},
            {"ACDYTD", [](const AccountCursor& a) { return a.GetCashDebitYTD(); },
             [](const AccountCursor& a) { return a.GetCashDebitEnd1YrAgo(); }, kCashDebit},
            {"ADYTDY1", [](const AccountCursor& a) { return a.GetAccrDebitYTD1YrAgo(); }, nullptr,
             kAccrDebitYearAgo},
            {"ACDYTDY", [](const AccountCursor& a) { return a.GetCashDebitYTD1YrAgo(); }, nullptr,
             kCashDebitYearAgo},
        };
        for (const Row& row : rows) {
            if (code == row.code) {
                const AccountCursor& a = m_acct;
                // The function objects refer to `row` and `a` instead of copying them. That holds
                // because rolled_back_amount calls them before it returns.
                const std::function<double()> base = [&] { return row.base(a); };
                if (row.alternate == nullptr) {
                    return rolled_back_amount(base, nullptr, row.kind, r);
                }
                const std::function<double()> alternate = [&] { return row.alternate(a); };
                return rolled_back_amount(base, &alternate, row.kind, r);
            }
        }
        return std::nullopt;
    }

    std::optional<double> future_activity(const std::string& code) {
        if (auto n = numbered(code, "AFP", 1, 6)) {
            return m_acct.GetAccrFutureAct(static_cast<std::uint16_t>(*n));
        }
        if (auto n = numbered(code, "ACFP", 1, 6)) {
            return m_acct.GetCashFutureAct(static_cast<std::uint16_t>(*n));
        }
        if (auto n = numbered(code, "ADFP", 1, 6)) {
            return m_acct.GetAccrFutureDebitAct(static_cast<std::uint16_t>(*n));
        }
        if (auto n = numbered(code, "ACDFP", 1, 6)) {
            return m_acct.GetCashFutureDebitAct(static_cast<std::uint16_t>(*n));
        }
        return std::nullopt;
    }

    std::optional<double> year_end_balances(const std::string& code, int r) {
        std::optional<int> years;
        bool cash = false;
        if (auto n = numbered(code, "ABALY", 1, 10)) {
            years = n;
        } else if (auto m = numbered(code, "ACBALY", 1, 9)) {
            years = m;
            cash = true;
        } else if (code == "ACBLY10") {
            years = 10;
            cash = true;
        }
        if (years) {
            int n = *years;
            // Each fiscal year start that the rollback passes moves the year end one further back.
            // With current period 3 of 12, ABALY2 becomes year 3 at r = 3 and year 4 at r = 15.
            // The loop ends only if m_n is positive.
            for (int rest = r; rest >= m_p; rest -= m_n) {
                ++n;
            }
            // Year ends are read up to ten years back, so ABALY10 has a value only while the
            // rollback stays in the current year.
            if (n > 10) {
                return invalid();
            }
            const auto y = static_cast<std::uint16_t>(n);
            return cash ? m_acct.GetCashEndBalanceXYrsAgo(y) : m_acct.GetAccrEndBalanceXYrsAgo(y);
        }
        if (code == "ADENDY1" || code == "ACDENDY") {
            // These debit totals exist here for one year back only, so a rollback into last year
            // has nothing to read.
            if (r >= m_p) {
                return invalid();
            }
            return code == "ADENDY1" ? m_acct.GetAccrDebitEnd1YrAgo() : m_acct.GetCashDebitEnd1YrAgo();
        }
        return std::nullopt;
    }

    // The code slot of an activity name: current (slot 0), periods 1 to 12, a year ago (13) and
    // periods 1 to 12 a year ago (14 to 25).
    static std::optional<int> activity_slot(const std::string& code, const char* current, const char* period,
                                            const char* year, const char* year_period) {
        if (code == current) {
            return 0;
        }
        // Period 12 is accepted whatever the year length; relative_slot_value makes it 0 when the
        // year has only 12 periods.
        if (auto n = numbered(code, period, 1, 12)) {
            return *n;
        }
        if (code == year) {
            return kSlotsPerYear;
        }
        if (auto n = numbered(code, year_period, 1, 12)) {
            return kSlotsPerYear + *n;
        }
        return std::nullopt;
    }

    // The slot of a history code "name#n": 13 n for the year name, 13 n + k for its period k.
    // The years must be plain decimal digits; anything else is no value.
    std::optional<int> history_slot(const std::string& code, const char* year, const char* year_period,
                                    bool& malformed) {
        // Two failures are kept apart. A name that does not match leaves `malformed` unset, so the
        // caller tries the next row, while a matching name with bad digits sets it and stops the
        // search.
        const auto hash = code.find('#');
        if (hash == std::string::npos || hash == 0) {
            return std::nullopt;
        }
        const std::string name = code.substr(0, hash);
        std::optional<int> position;
        if (name == year) {
            position = 0;
        } else if (auto n = numbered(name, year_period, 1, 12)) {
            position = *n;
        } else {
            return std::nullopt;
        }
        const std::string digits = code.substr(hash + 1);
        // Three digits at most keep stoi within range. A year that is too high passes here and
        // fails on the slot limit: "AHYP4#3" gives 39 + 4 = 43, but "AHY#11" gives 143, above 142.
        if (digits.empty() || digits.size() > 3 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            malformed = true;
            return std::nullopt;
        }
        return kSlotsPerYear * std::stoi(digits) + *position;
    }

    std::optional<double> activity_by_slot(const std::string& code, int r, bool cash) {
        struct Names {
            const char *current, *period, *year, *year_period;
            int kind;
        };
        const Names plain[] = {
            {"ACRACT", "AP", "AY", "AYP", kAccrNet},
            {"ADACT", "ADP", "ADY", "ADYP", kAccrDebit},
            {"ACCRACT", "ACP", "ACAY", "ACAYP", kCashNet},
            {"ACDACT", "ACDP", "ACDY", "ACDYP", kCashDebit},
        };
        // History names have no current or plain period form, and history_slot is given only the
        // last two names, so the first two stay empty.
        const Names history[] = {
            {"", "", "AHY", "AHYP", kAccrNet},
            {"", "", "AHDY", "AHDYP", kAccrDebit},
            {"", "", "AHCY", "AHCYP", kCashNet},
            {"", "", "AHCDY", "AHCDP", kCashDebit},
        };
        // Both arrays hold the two accrual rows first and then the two cash rows. The `cash`
        // argument picks a pair by position, so the order of the rows matters.
        const int first = cash ? 2 : 0;
        for (int i = first; i < first + 2; ++i) {
            const auto& names = plain[i];
            if (auto slot = activity_slot(code, names.current, names.period, names.year, names.year_period)) {
                return relative_slot_value(r, names.kind, *slot);
            }
        }
        for (int i = first; i < first + 2; ++i) {
            bool malformed = false;
            if (auto slot = history_slot(code, history[i].year, history[i].year_period, malformed)) {
                return relative_slot_value(r, history[i].kind, *slot);
            }
            if (malformed) {
                return invalid();
            }
        }
        return std::nullopt;
    }

    // --- derived family -----------------------------------------------------------------------

    struct DerivedNames {
        // Filled by position in accrual_derived and cash_derived, so a change in the order of
        // these members must be repeated in both lists.
        const char *ytd, *ytd_year_ago, *end_year_ago, *act, *period, *year, *year_period, *qtd_act, *qtd_db,
            *qtd_cr;
        int net, net_year_ago, debit, debit_year_ago;
        bool cash;
    };

    // One routine serves accrual and cash: `k` supplies the names and slot kinds, and k.cash picks
    // the stored totals. Most results are credits, found as net less debits.
    std::optional<double> derived(const std::string& code, int r, const DerivedNames& k) {
        const AccountCursor& a = m_acct;
        if (code == k.ytd) {
            const std::function<double()> base = [&] {
                return k.cash ? a.GetCashDebitYTD() : a.GetAccrDebitYTD();
            };
            const std::function<double()> alt = [&] {
                return k.cash ? a.GetCashDebitEnd1YrAgo() : a.GetAccrDebitEnd1YrAgo();
            };
            // Debits and net are rolled back separately and then subtracted. Both reach into last
            // year, the debits through the alternate base and the net by adding up periods.
            const double d = rolled_back_amount(base, &alt, k.debit, r);
            if (!m_valid) {
                return 0.0;
            }
            const double n = ytd_net_value(r, k.net);
            return m_valid ? n - d : 0.0;
        }
        if (code == k.ytd_year_ago) {
            // Rolled back past the current period there is no alternate base: like its two parts
            // (the net and the debits year to date a year ago), the amount cannot be computed.
            const std::function<double()> debit = [&] {
                return k.cash ? a.GetCashDebitYTD1YrAgo() : a.GetAccrDebitYTD1YrAgo();
            };
            const std::function<double()> net = [&] {
                return k.cash ? a.GetCashYTDNet1YrAgo() : a.GetAccrYTDNet1YrAgo();
            };
            const double d = rolled_back_amount(debit, nullptr, k.debit_year_ago, r);
            if (!m_valid) {
                return 0.0;
            }
            const double n = rolled_back_amount(net, nullptr, k.net_year_ago, r);
            return n - d;
        }
        if (code == k.end_year_ago) {
            if (r >= m_p) {
                return invalid();
            }
            const double e = k.cash ? a.GetCashDebitEnd1YrAgo() : a.GetAccrDebitEnd1YrAgo();
            auto end = [&](std::uint16_t years) {
                return k.cash ? a.GetCashEndBalanceXYrsAgo(years) : a.GetAccrEndBalanceXYrsAgo(years);
            };
            // The income-statement accounts (types 7 to 10) start each fiscal year again.
            const auto type = a.GetAccountType();
            if (type >= 7 && type <= 10) {
                return end(1) - e;
            }
            const double two_years = end(2);
            const double one_year = end(1);
            return two_years - one_year - e;
        }
        if (code == k.act) {
            return credit_slot_value(k.net, k.debit, 0, r);
        }
        if (auto n = numbered(code, k.period, 1, 12)) {
            return credit_slot_value(k.net, k.debit, *n, r);
        }
        // The year-ago kinds add the 13 slots themselves, so the slot passed stays 0 to 12. CY1P2
        // passes 2 and reads slot 15, the same slot that AYP2 names directly.
        if (code == k.year) {
            return credit_slot_value(k.net_year_ago, k.debit_year_ago, 0, r);
        }
        if (auto n = numbered(code, k.year_period, 1, 12)) {
            return credit_slot_value(k.net_year_ago, k.debit_year_ago, *n, r);
        }
        if (code == k.qtd_act) {
            return qtd_activity(k.net, r);
        }
        if (code == k.qtd_db) {
            return qtd_activity(k.debit, r);
        }
        // Quarter credits are again net less debits, each added up over the same periods.
        if (code == k.qtd_cr) {
            const double act = qtd_activity(k.net, r);
            if (!m_valid) {
                return 0.0;
            }
            const double debit = qtd_activity(k.debit, r);
            return m_valid ? act - debit : 0.0;
        }
        return std::nullopt;
    }

    std::optional<double> accrual_derived(const std::string& code, int r) {
        static const DerivedNames names{
            "CYTD",     "CYTDY1",          "CENDY1", "CACT",  "CP",     "CY1",
            "CY1P",     "QTDACT",          "QTDDB",  "QTDCR", kAccrNet, kAccrNetYearAgo,
            kAccrDebit, kAccrDebitYearAgo, false};
        return derived(code, r, names);
    }

    std::optional<double> cash_derived(const std::string& code, int r) {
        static const DerivedNames names{"CCYTD",  "CCYTDY1",       "CCENDY1",  "CCACT",           "CCP",
                                        "CCY1",   "CCY1P",         "CQTDACT",  "CQTDDB",          "CQTDCR",
                                        kCashNet, kCashNetYearAgo, kCashDebit, kCashDebitYearAgo, true};
        return derived(code, r, names);
    }

    double qtd_activity(int kind, int r) {
        // `i` is the fiscal period the rollback lands on. One year length is added at most, so a
        // rollback that reaches further than last year stays below 1 and has no value.
        int i = m_p - r;
        if (i < 1) {
            i += m_n;
        }
        if (i < 1 || i > 13) {
            return invalid();
        }
        const int q = quarter_start(i);
        double sum = 0;
        // Runs backward from the rolled-back period to the start of its quarter. In period 5 with
        // r = 0 the quarter starts at 4, so j = 0 and 1 add periods 5 and 4.
        for (int j = 0; j <= i - q; ++j) {
            sum += relative_slot_value(r, kind, j);
            if (!m_valid) {
                break;
            }
        }
        return sum;
    }

    // --- budgets ------------------------------------------------------------------------------

    // Positions the budget cursor on the account's budget of year b; false when there is none.
    bool fetch_budget(int b) {
        if (m_budget == nullptr) {
            return false;
        }
        // The key must be set before the fetch. The cursor belongs to the caller and is moved by
        // this, so its earlier position is lost.
        m_budget->SetBudgetRecordKey(kvNum<short>(static_cast<short>(b)), m_type,
                                     kvAlpha(m_acct.GetAccount()), m_acct.IsCreditAcct());
        return m_budget->FetchEQ(false) == 0;
    }

    double read_budget(const std::string& code, int b) {
        // A missing budget record counts as an amount of 0 and leaves the flag set, unlike a code
        // that cannot be read.
        if (!fetch_budget(b)) {
            return 0;
        }
        if (code == "BAANN") {
            return m_budget->GetAccrAnnualAmount();
        }
        if (code == "BCANN") {
            return m_budget->GetCashAnnualAmount();
        }
        if (auto n = numbered(code, "BAPER", 1, 13)) {
            return m_budget->GetAccrPeriodBudget(static_cast<unsigned short>(*n));
        }
        if (auto n = numbered(code, "BCPER", 1, 13)) {
            return m_budget->GetCashPeriodBudget(static_cast<unsigned short>(*n));
        }
        return invalid();
    }

    double budget_value(const std::string& code, int r) {
        if (!m_thirteen && is_period_13_budget_field(code)) {
            return invalid();
        }
        // One budget year back for every fiscal year the rollback reaches back.
        int b = m_y + m_offset;
        // The period in a budget code is fixed, so a rollback changes only the year. With current
        // period 3 of 12, r = 3 takes the budget one year earlier and r = 15 two years earlier.
        for (int reach = m_p; r >= reach; reach += m_n) {
            --b;
        }
        return read_budget(code, b);
    }

    double budget_derived(const std::string& code, int r) {
        const bool last = code == "LASTBG" || code == "CLASTBG";
        // CURBG also begins with "C" but is an accrual code, so it has to be excluded by name.
        const bool cash = code[0] == 'C' && code != "CURBG";
        int b = m_y + m_offset;
        // The "last" codes look one period further back. In period 1 with r = 0, LASTBG gives p =
        // 0, which the loop turns into period 12 of the year before.
        int p = m_p - (r + (last ? 1 : 0));
        while (p < 1) {
            --b;
            p += m_n;
        }
        if (!fetch_budget(b)) {
            return 0;
        }
        if (p > 13) {
            return invalid();
        }
        auto period_budget = [&](int n) {
            const auto u = static_cast<unsigned short>(n);
            return cash ? m_budget->GetCashPeriodBudget(u) : m_budget->GetAccrPeriodBudget(u);
        };
        if (code == "CURBG" || code == "LASTBG" || code == "CCURBG" || code == "CLASTBG") {
            return period_budget(p);
        }
        // Quarter codes add from the start of the quarter and the remaining year-to-date codes
        // from period 1, both up to and including p. For p = 5 that is periods 4 to 5 or 1 to 5.
        const int from = (code == "QTDBG" || code == "CQTDBG") ? quarter_start(p) : 1;
        double sum = 0;
        for (int n = from; n <= p; ++n) {
            sum += period_budget(n);
        }
        return sum;
    }

    // --- monthly family -----------------------------------------------------------------------

    // The activity code that reads month a periods back (a may be negative: a + N) in year-block t.
    std::string monthly_activity_code(int a, int t, bool prior_year, bool cash) const {
        // A month later in the year than the current period gives a negative `a`. Adding the year
        // length finds the same month a year earlier: in period 5, month 8 gives -3 + 12 = 9, and
        // AP9 is period 8 of last year.
        const int a_plus = a + m_n;
        const std::string ap = cash ? "ACP" : "AP";
        const char* const ay = cash ? "ACAY" : "AY";
        const std::string ayp = cash ? "ACAYP" : "AYP";
        const char* const act = cash ? "ACCRACT" : "ACRACT";
        if (t == 0) {
            if (!prior_year) {
                // monthly asks for this case only when the month is not after the rolled-back
                // period, so `a` is not negative for a rollback of 0 or more.
                return a == 0 ? act : ap + std::to_string(a);
            }
            if (a == 0) {
                return ay;
            }
            return a > 0 ? ayp + std::to_string(a) : ap + std::to_string(a_plus);
        }
        if (t == 1) {
            if (!prior_year) {
                if (a == 0) {
                    return ay;
                }
                return a > 0 ? ayp + std::to_string(a) : ap + std::to_string(a_plus);
            }
            // From here on a month can lie further back than the AY and AYP codes reach. The empty
            // string reports that, and monthly_activity turns it into an invalid result.
            return a >= 0 ? std::string() : ayp + std::to_string(a_plus);
        }
        if (t == 2 && !prior_year && a < 0) {
            return ayp + std::to_string(a_plus);
        }
        return {};
    }

    double monthly_activity(int a, int t, bool prior_year, bool cash) {
        const std::string code = monthly_activity_code(a, t, prior_year, cash);
        if (code.empty()) {
            return invalid();
        }
        // The rollback is already worked into the chosen code, so 0 is passed; passing r again
        // would count it twice.
        return balance_family(code, 0);
    }

    double month_budget(int l, int b, bool cash) {
        const std::string code = (cash ? "BCPER" : "BAPER") + std::to_string(l);
        if (!m_thirteen && l == 13) {
            return invalid();
        }
        // With a current period of 0 the budget is taken from the year before.
        if (m_p == 0) {
            --b;
        }
        return read_budget(code, b);
    }

    double monthly(const std::string& code, int r) {
        // `l` is the month's period number in the fiscal year. One beyond the year length, such as
        // 13 in a 12-period year, has no value.
        const int l = translate_monthly_field_to_period(code);
        if (l > m_n) {
            return invalid();
        }
        const bool cash = is_monthly_cash_field(code);
        const bool forecast = is_monthly_forecasted_field(code);
        const bool prior_year = is_monthly_prior_year_field(code);
        const bool current_actual = !forecast && !prior_year;
        // `u` is the fiscal period after the rollback; 0 or less means that it falls in an earlier
        // year.
        const int u = m_p - r;
        if (u > 0) {
            // Months already reached show activity, and prior-year fields show it for every month.
            // In period 5 without a rollback, month 3 reads AP2, while for month 8 a forecast
            // field reads BAPER8 and a plain field gives a valid 0.
            if (l <= u || prior_year) {
                return monthly_activity(m_p - l, 0, prior_year, cash);
            }
            if (current_actual) {
                return 0;
            }
            return month_budget(l, m_y + m_offset, cash);
        }
        // `k` is how many years back the position lies and `d` its period there. In period 5 of 12
        // with r = 6, u is -1, so k is 1 and d is 11. Three stands for anything further back, for
        // which no activity code exists.
        const int k = u > -m_n ? 1 : (u > -2 * m_n ? 2 : 3);
        const int d = u + k * m_n;
        if (forecast && d < l) {
            return month_budget(l, m_y - k + m_offset, cash);
        }
        if (current_actual && d < l) {
            return 0;
        }
        return monthly_activity(m_p - l, k, prior_year, cash);
    }

    const AccountCursor& m_acct;
    // May be null; budget amounts then come out as 0.
    BudgetCursor* m_budget;
    std::uint16_t m_type;
    // Added to the fiscal year in budget lookups only; account activity ignores it.
    int m_offset;
    // The current fiscal period, which slot 0 stands for. A rollback of this many periods or more
    // leaves the current year.
    int m_p;
    // The number of periods in the fiscal year, used as the step whenever a rollback passes into
    // an earlier year.
    int m_n;
    int m_y;
    bool m_thirteen;
    bool& m_valid;
};

} // namespace

// `valid` is set on every call, so callers need not prepare it. The result means something only
// when it comes back true, because a failed sum may return a partial amount.
double get_gl_field_value(const AccountCursor* account, BudgetCursor* budget, const std::string& code,
                          std::uint16_t budget_type, std::int16_t year_offset, std::int16_t rollback,
                          const PeriodInfo& period, bool& valid, double factor) {
    valid = true;
    // Without an account even budget codes have no value, since the budget key is built from it.
    if (account == nullptr) {
        valid = false;
        return 0;
    }
    Evaluator evaluator(*account, budget, budget_type, year_offset, period, valid);
    double result = evaluator.dispatch(code, rollback);
    // A factor of 0 means "no factor" and leaves the amount as it is, instead of turning it into
    // 0.
    if (factor != 0) {
        result *= factor;
    }
    return result;
}

void delete_chars(std::string& text, int position, int count) {
    if (position < 0 || static_cast<size_t>(position) >= text.size()) {
        return;
    }
    const auto pos = static_cast<size_t>(position);
    // A negative count leaves the text alone. It has to be stopped before the cast below, which
    // would turn it into a huge length and erase the rest.
    if (count < 0) {
        return;
    }
    // A count of 0 means "to the end": "ABCDE" from position 1 becomes "A", while a count of 2
    // gives "ADE". A count that runs past the end is cut off there by erase.
    if (count == 0) {
        text.erase(pos);
        return;
    }
    text.erase(pos, static_cast<size_t>(count));
}
