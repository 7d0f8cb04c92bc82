/*
 * Converts an account's activity to and from its stored bytes and works out balances and period
 * amounts from it. Encode and Decode must agree on one layout: format, first year, then per basis
 * the opening, a year count and the years. Decode also refuses amounts whose sums could overflow,
 * which lets AmountReader add without checks. AmountReader reads through Period and FindYear,
 * where a year that is not stored counts as zero.
 */
#include "ledgcore/activity.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ledgcore {

namespace {

// Encode writes this first, and Decode refuses a value that starts with another number.
constexpr std::uint16_t kFormat = 1;

// A stored year: adjustment, closing-in, then 13 periods of net and debit, 64 bits each.
constexpr std::size_t kStoredYearSize = 8 + 8 + 13 * 16;
// The in-memory year matches it field for field, so a year may be copied whole from a stored value.
static_assert(std::is_trivially_copyable_v<YearActivity> && sizeof(YearActivity) == kStoredYearSize &&
              offsetof(YearActivity, adjustment) == 0 && offsetof(YearActivity, closing_in) == 8 &&
              offsetof(YearActivity, periods) == 16 && sizeof(PeriodAmounts) == 16 &&
              offsetof(PeriodAmounts, net) == 0 && offsetof(PeriodAmounts, debit) == 8);

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// Low byte first on any host. Shifting the unsigned form keeps the bit pattern of negative
// amounts, so -1 becomes eight 0xff bytes.
void put64(std::string& out, std::int64_t value) {
    auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

// A read past the end returns 0, leaves the position alone and clears ok for good, so callers can
// read several fields and test ok once.
struct Reader {
    const unsigned char* p;
    std::size_t left;
    bool ok = true;
    std::uint16_t u16() {
        if (left < 2) {
            ok = false;
            return 0;
        }
        std::uint16_t v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
        p += 2;
        left -= 2;
        return v;
    }
    // `count` stored years (what the caller checked the value holds). On a little-endian host the
    // stored layout is the in-memory one, so the years are copied whole.
    void years(std::vector<YearActivity>& out, std::size_t count) {
        out.resize(count);
        if constexpr (std::endian::native == std::endian::little) {
            const std::size_t bytes = count * kStoredYearSize;
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (bytes == 0) {
                return;
            }
            std::memcpy(out.data(), p, bytes);
            p += bytes;
            left -= bytes;
        } else {
            for (YearActivity& y : out) {
                y.adjustment = i64();
                y.closing_in = i64();
                for (PeriodAmounts& period : y.periods) {
                    period.net = i64();
                    period.debit = i64();
                }
            }
        }
    }
    std::int64_t i64() {
        if (left < 8) {
            ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        }
        p += 8;
        left -= 8;
        return static_cast<std::int64_t>(v);
    }
};

// Whether every amount of the basis lies within kMaxAmount and their magnitudes add up within 64
// bits: then no partial sum of them, which is what every balance is, can overflow.
bool sums_fit(const BasisActivity& ba) {
    // Wider than the limit, so the addition that passes it cannot itself overflow. At the largest
    // amount, 9,223 entries fit and the 9,224th is refused.
    __int128 total = 0;
    const auto add = [&total](std::int64_t amount) {
        if (!amount_in_bounds(amount)) {
            return false;
        }
        total += amount < 0 ? -static_cast<__int128>(amount) : amount;
        return total <= INT64_MAX;
    };
    if (!add(ba.opening)) {
        return false;
    }
    for (const YearActivity& y : ba.years) {
        if (!add(y.adjustment) || !add(y.closing_in)) {
            return false;
        }
        for (const PeriodAmounts& p : y.periods) {
            if (!add(p.net) || !add(p.debit)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool AccountActivity::SumsFit() const {
    return sums_fit(basis[0]) && sums_fit(basis[1]);
}

// The size must be exactly 26 * 8 = 208 bytes. On false the array may be partly filled, so its
// contents count only after true.
bool decode_budget_amounts(const void* data, int size, std::array<std::int64_t, 26>& amounts) {
    if (data == nullptr || size != static_cast<int>(amounts.size() * 8)) {
        return false;
    }
    Reader r{static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
    for (std::int64_t& amount : amounts) {
        amount = r.i64();
        if (!amount_in_bounds(amount)) {
            return false;
        }
    }
    return r.ok;
}

YearActivity& AccountActivity::Year(int b, int fiscalYear) {
    BasisActivity& ba = basis[static_cast<std::size_t>(b)];
    // Both bases share first_year, so it may be set freely only while neither holds a year.
    if (basis[0].years.empty() && basis[1].years.empty()) {
        first_year = fiscalYear;
    }
    if (fiscalYear < first_year) {
        const auto grow = static_cast<std::size_t>(first_year - fiscalYear);
        // Both bases shift together, or the other one's years would move to wrong dates. With
        // first_year 2020, asking for 2018 puts two empty years in front of each non-empty basis.
        // Growth can move the storage, so references from earlier calls may become invalid.
        for (BasisActivity& each : basis) {
            if (!each.years.empty()) {
                each.years.insert(each.years.begin(), grow, YearActivity{});
            }
        }
        first_year = fiscalYear;
    }
    const auto index = static_cast<std::size_t>(fiscalYear - first_year);
    if (ba.years.size() <= index) {
        ba.years.resize(index + 1);
    }
    return ba.years[index];
}

// The bases can hold different numbers of years, so a year found in one may be null in the other.
const YearActivity* AccountActivity::FindYear(int b, int fiscalYear) const {
    const BasisActivity& ba = basis[static_cast<std::size_t>(b)];
    if (fiscalYear < first_year) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(fiscalYear - first_year);
    return index < ba.years.size() ? &ba.years[index] : nullptr;
}

bool AccountActivity::IsEmpty() const {
    return basis[0].years.empty() && basis[1].years.empty() && basis[0].opening == 0 && basis[1].opening == 0;
}

// The first year and the counts take 16 bits, so they must lie within 0 to 65535 to read back
// unchanged. An activity without years takes 24 bytes, and each stored year adds 224.
std::string AccountActivity::Encode() const {
    std::string out;
    put16(out, kFormat);
    put16(out, static_cast<std::uint16_t>(first_year));
    for (const BasisActivity& ba : basis) {
        put64(out, ba.opening);
        put16(out, static_cast<std::uint16_t>(ba.years.size()));
        for (const YearActivity& y : ba.years) {
            put64(out, y.adjustment);
            put64(out, y.closing_in);
            for (const PeriodAmounts& p : y.periods) {
                put64(out, p.net);
                put64(out, p.debit);
            }
        }
    }
    return out;
}

bool AccountActivity::Decode(const void* data, int size) {
    // Cleared in place: a cursor decodes one value per record and keeps the storage.
    first_year = 0;
    for (BasisActivity& ba : basis) {
        ba.opening = 0;
        ba.years.clear();
    }
    // Size 0 means no activity and succeeds; a negative size, or null data with a size, is damage.
    if (!data || size <= 0) {
        return size == 0;
    }
    Reader r{static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
    if (r.u16() != kFormat) {
        return false;
    }
    first_year = r.u16();
    for (BasisActivity& ba : basis) {
        ba.opening = r.i64();
        const std::uint16_t count = r.u16();
        // Refuse a count of years the value cannot hold.
        if (!r.ok || static_cast<std::size_t>(count) * kStoredYearSize > r.left) {
            *this = AccountActivity{};
            return false;
        }
        // This copies without a bounds check of its own and relies on the count test just above.
        r.years(ba.years, count);
    }
    // Leftover bytes count as damage too, since a sound value is used up exactly.
    if (!r.ok || r.left != 0 || !sums_fit(basis[0]) || !sums_fit(basis[1])) {
        *this = AccountActivity{};
        return false;
    }
    return true;
}

// Periods outside 1 to 13 and years not stored give 0, so callers need not check them.
std::int64_t AmountReader::Period(int fiscalYear, int period, bool debit) const {
    if (period < 1 || period > 13) {
        return 0;
    }
    const YearActivity* y = m_act.FindYear(m_b, fiscalYear);
    if (!y) {
        return 0;
    }
    const PeriodAmounts& p = y->periods[static_cast<std::size_t>(period - 1)];
    return debit ? p.debit : p.net;
}

std::int64_t AmountReader::Sum(int fiscalYear, int lastPeriod, bool debit) const {
    std::int64_t total = 0;
    for (int p = 1; p <= lastPeriod; ++p) {
        total += Period(fiscalYear, p, debit);
    }
    return total;
}

std::int64_t AmountReader::BalanceAt(int fiscalYear, int period) const {
    const BasisActivity& ba = m_act.basis[static_cast<std::size_t>(m_b)];
    std::int64_t balance = Sum(fiscalYear, period, false);
    const YearActivity* current = m_act.FindYear(m_b, fiscalYear);
    // An income-statement account starts each year at zero, so the opening and earlier years stay
    // out.
    if (m_nominal) {
        return balance + (current ? current->closing_in : 0);
    }
    balance += ba.opening;
    // Earlier years count in full, with adjustment and closing-in. With opening 1000, 2020 net 300
    // and adjustment -50, and 200 in period 1 of 2021, the balance there is 200 + 1000 + 250 =
    // 1450. The requested year's own adjustment is left to EndOfYear.
    for (int y = m_act.first_year; y < fiscalYear; ++y) {
        if (const YearActivity* ya = m_act.FindYear(m_b, y)) {
            balance += Sum(y, 13, false) + ya->adjustment + ya->closing_in;
        }
    }
    if (current) {
        balance += current->closing_in;
    }
    return balance;
}

std::int64_t AmountReader::EndOfYear(int fiscalYear) const {
    const YearActivity* y = m_act.FindYear(m_b, fiscalYear);
    return BalanceAt(fiscalYear, 13) + (y ? y->adjustment : 0);
}

std::int64_t AmountReader::PriorYrAdjustment() const {
    // An adjustment is stored with the year it corrects, hence the year before the current one.
    const YearActivity* y = m_act.FindYear(m_b, m_at.year - 1);
    return y ? y->adjustment : 0;
}

std::int64_t AmountReader::Slot(unsigned slot, bool debit) const {
    const int back = static_cast<int>(slot / 13);
    const int k = static_cast<int>(slot % 13);
    // Slots come 13 to a year, so with 12 periods the last slot of each group has no period.
    if (m_at.periods == 12 && k == 12) {
        return 0;
    }
    // Periods counted back from the current one: whole years of the entity's length, then k.
    const int index = m_at.year * m_at.periods + (m_at.period - 1) - (back * m_at.periods + k);
    // In period 3 of 2021 with 12 periods, slot 5 gives 2021 * 12 + 2 - 5 = 24249, which is period
    // 10 of 2020. Slot 13 gives period 3 of 2020.
    return Period(index / m_at.periods, index % m_at.periods + 1, debit);
}

std::int64_t AmountReader::Future(unsigned n, bool debit) const {
    if (n < 1 || n > 6) {
        return 0;
    }
    // Counting in periods carries over the year end: from period 11 of 2021 with 12 periods, n = 3
    // gives 24265, period 2 of 2022.
    const int index = m_at.year * m_at.periods + (m_at.period - 1) + static_cast<int>(n);
    return Period(index / m_at.periods, index % m_at.periods + 1, debit);
}

} // namespace ledgcore
