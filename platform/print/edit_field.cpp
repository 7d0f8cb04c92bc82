/*
 * Works on a digit string: the magnitude is rounded to whole digits once, then the point and
 * commas are placed by position, so no later arithmetic can change a digit. An empty string from
 * the rounding step becomes an empty result.
 */
#include "platform/print/edit_field.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The same half-up constant as the library's rounding, so a value like 0.29 x 100 = 28.999... rounds
// to 29 rather than truncating to 28.
constexpr double kHalf = 0.50000000005;
// Below this a rounded magnitude fits an unsigned 64-bit integer exactly.
constexpr double kIntegerLimit = 9.0e18;

std::string whole_digits(double magnitude) {
    const double rounded = std::floor(magnitude + kHalf);
    if (rounded < kIntegerLimit) {
        return std::to_string(static_cast<std::uint64_t>(rounded));
    }
    // The largest finite double has 309 digits before the point, so 400 bytes hold it.
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return n > 0 && static_cast<std::size_t>(n) < sizeof buffer
               ? std::string(buffer, static_cast<std::size_t>(n))
               : std::string();
}

std::string grouped(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // The leading group takes the leftover one or two digits, or a full three: "1234567" gives
    // "1,234,567", and "123456" gets no leading comma.
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= first && (i - first) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

} // namespace

std::string xe_edit_field(const _edit_field_def& field, const _edit_value_def& value) {
    if (!std::isfinite(value.value)) {
        return {};
    }
    std::string digits = whole_digits(std::fabs(value.value));
    if (digits.empty()) {
        return {};
    }
    const std::size_t decimals = field.decimals > 0 ? static_cast<std::size_t>(field.decimals) : 0;
    // Keeps a digit before the point: 5 with two decimals becomes "005", then "0.05". Without the
    // padding the size subtraction below would wrap around.
    if (digits.size() < decimals + 1) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    std::string whole = digits.substr(0, digits.size() - decimals);
    if (field.thousands != 0) {
        whole = grouped(whole);
    }
    return decimals == 0 ? whole : whole + '.' + digits.substr(digits.size() - decimals);
}
