/*
 * Converts typed inches to whole thousandths, decides when a typed distance counts as changed, and
 * squeezes computed values into an unsigned 16-bit field.
 */
#include "editor/design_units.h"

#include <cmath>
#include <cstdlib>

long inches_to_thousandths(double inches) {
    return std::lround(inches * 1000.0);
}

bool is_distance_changed(double inches, long storedThousandths) {
    return std::labs(inches_to_thousandths(inches) - storedThousandths) > 9;
}

std::uint16_t clamp_to_u16(double value) {
    if (std::isnan(value) || value <= 0.0) {
        return 0;
    }
    if (value >= 65535.0) {
        return 65535;
    }
    return static_cast<std::uint16_t>(value);
}
