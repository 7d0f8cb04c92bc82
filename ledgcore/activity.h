#pragma once
// The posted activity of one account, as kept in the account's activity column, and the amounts
// derived from it for a fiscal position.
//
// Per basis (0 accrual, 1 cash) and fiscal year: 13 periods of net (debit-positive) and debit
// hundredths, the year's prior-year adjustment (posted after the year closed) and the amount the
// year's close carried into the account (retained earnings receive the result of the
// income-statement accounts of their prefix part). The opening balance is the balance before the
// first stored year.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ledgcore {

// The largest magnitude of an amount the ledger takes: 10^15 hundredths (10,000,000,000,000.00).
// The importer refuses anything beyond it, and the module reads no value that holds more, nor an
// account whose amounts of one basis add up in magnitude to more than 64 bits can hold; so no
// balance or sum the module makes can overflow.
inline constexpr std::int64_t kMaxAmount = 1'000'000'000'000'000;
inline bool amount_in_bounds(std::int64_t hundredths) {
    return hundredths >= -kMaxAmount && hundredths <= kMaxAmount;
}

// A budget's stored amounts: 26 little-endian 64-bit hundredths, 13 periods of accrual then 13 of
// cash. False for a value of another size or with an amount beyond kMaxAmount.
bool decode_budget_amounts(const void* data, int size, std::array<std::int64_t, 26>& amounts);

struct PeriodAmounts {
    std::int64_t net = 0;
    std::int64_t debit = 0;
};

struct YearActivity {
    std::int64_t adjustment = 0;
    std::int64_t closing_in = 0;
    std::array<PeriodAmounts, 13> periods{};
};

struct BasisActivity {
    std::int64_t opening = 0;
    std::vector<YearActivity> years; // first_year, first_year + 1, ...
};

class AccountActivity {
public:
    int first_year = 0;
    std::array<BasisActivity, 2> basis{};

    // The year's record, added (with the years between) when missing.
    YearActivity& Year(int b, int fiscalYear);
    const YearActivity* FindYear(int b, int fiscalYear) const;
    bool IsEmpty() const;

    std::string Encode() const;
    // False for a damaged value, or one with an amount beyond kMaxAmount or with amounts of one
    // basis whose magnitudes add up beyond 64 bits (the activity is then empty).
    bool Decode(const void* data, int size);
    // Whether every amount lies within kMaxAmount and, per basis, their magnitudes add up within
    // 64 bits (what Decode asks of a stored value).
    bool SumsFit() const;
};

// Where the amounts are read from: the entity's current fiscal year and period and its number of
// periods a year (12 or 13).
struct FiscalPosition {
    int year = 0;
    int period = 1;
    int periods = 12;
};

// The 28 amounts of one basis, in hundredths, debit-positive.
class AmountReader {
public:
    AmountReader(const AccountActivity& activity, int b, bool incomeStatement, FiscalPosition at)
        : m_act(activity), m_b(b), m_nominal(incomeStatement), m_at(at) {}

    std::int64_t CurrentBalance() const { return BalanceAt(m_at.year, m_at.period); }
    std::int64_t FutureBalance() const { return BalanceAt(m_at.year, m_at.periods); }
    std::int64_t Balance1YrAgo() const { return BalanceAt(m_at.year - 1, m_at.period); }
    std::int64_t EndBalanceXYrsAgo(unsigned years) const {
        return EndOfYear(m_at.year - static_cast<int>(years));
    }
    std::int64_t PriorYrAdjustment() const;
    std::int64_t YTDNet() const { return Sum(m_at.year, m_at.period, false); }
    std::int64_t YTDNet1YrAgo() const { return Sum(m_at.year - 1, m_at.period, false); }
    std::int64_t FutureAct(unsigned n) const { return Future(n, false); }
    std::int64_t Act(unsigned slot) const { return Slot(slot, false); }
    std::int64_t DebitYTD() const { return Sum(m_at.year, m_at.period, true); }
    std::int64_t DebitYTD1YrAgo() const { return Sum(m_at.year - 1, m_at.period, true); }
    std::int64_t DebitEnd1YrAgo() const { return Sum(m_at.year - 1, m_at.periods, true); }
    std::int64_t FutureDebitAct(unsigned n) const { return Future(n, true); }
    std::int64_t DebitAct(unsigned slot) const { return Slot(slot, true); }

    // The balance after period `period` of `fiscalYear`, and after that year's close.
    std::int64_t BalanceAt(int fiscalYear, int period) const;
    std::int64_t EndOfYear(int fiscalYear) const;

private:
    std::int64_t Period(int fiscalYear, int period, bool debit) const;
    std::int64_t Sum(int fiscalYear, int lastPeriod, bool debit) const;
    std::int64_t Slot(unsigned slot, bool debit) const;
    std::int64_t Future(unsigned n, bool debit) const;

    const AccountActivity& m_act;
    int m_b;
    bool m_nominal;
    FiscalPosition m_at;
};

} // namespace ledgcore
