/*
 * Converts money amounts between units, text and the stored count of hundredths. Reading and
 * printing text work on integers alone, so no cent is lost to binary fractions; FromUnits and
 * Value are the two that go through double. What Text prints, FromText reads back to the same
 * amount.
 */
#include "platform/core/values.h"

#include <cmath>
#include <limits>

#include "platform/core/text.h"

kvCurrency kvCurrency::FromUnits(double units) {
    // 0.125 gives 12.5, then floor(13.0) = 13; -0.125 gives ceil(-13.0) = -13. The amount must be
    // finite and its hundredths must fit 64 bits, or the cast has no defined result.
    const double hundredths = units * 100.0;
    return kvCurrency(static_cast<std::int64_t>(hundredths < 0 ? std::ceil(hundredths - 0.5)
                                                               : std::floor(hundredths + 0.5)));
}

std::optional<kvCurrency> kvCurrency::FromText(std::string_view text) {
    const std::string t = platform::trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    // Accumulate in 128 bits so the range check at the end is exact on both sides.
    __int128 units = 0;
    int digits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
        units = units * 10 + (t[i] - '0');
        // Ends the loop long before 128 bits could overflow; units this large can't fit once
        // multiplied by 100.
        if (units > (static_cast<__int128>(1) << 64)) {
            return std::nullopt;
        }
    }
    int cents = 0;
    int decimals = 0;
    if (i < t.size() && t[i] == '.') {
        ++i;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++decimals) {
            if (decimals >= 2) {
                return std::nullopt;
            }
            cents = cents * 10 + (t[i] - '0');
        }
        // A single decimal counts tenths: "5.5" has cents 5 here, which become 50.
        if (decimals == 1) {
            cents *= 10;
        }
    }
    // Refuses leftover characters and text without a digit, such as "-" or "."; "5." and ".5" pass
    // as 5.00 and 0.50.
    if (i != t.size() || digits + decimals == 0) {
        return std::nullopt;
    }
    __int128 total = units * 100 + cents;
    // The sign is applied to the total, since "-0.50" has units 0, which could not carry it.
    if (negative) {
        total = -total;
    }
    if (total > std::numeric_limits<std::int64_t>::max() ||
        total < std::numeric_limits<std::int64_t>::min()) {
        return std::nullopt;
    }
    return kvCurrency(static_cast<std::int64_t>(total));
}

double kvCurrency::Value(short form) const {
    if (form == 1) {
        return static_cast<double>(m_hundredths);
    }
    return static_cast<double>(m_hundredths) / 100.0;
}

std::string kvCurrency::Text() const {
    // Work on the magnitude as unsigned so the most negative value prints too.
    const bool negative = m_hundredths < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(m_hundredths) : static_cast<std::uint64_t>(m_hundredths);
    return platform::format("%s%llu.%02llu", negative ? "-" : "",
                            static_cast<unsigned long long>(magnitude / 100),
                            static_cast<unsigned long long>(magnitude % 100));
}
