/*
 * Rounds on the magnitude and restores the sign afterwards, so -2.5 at place 1 gives -3, not -2.
 */
#include "model/rounding.h"

#include <cmath>

double power_of_ten(short n) {
    double result = 1.0;
    for (short i = 0; i < n; ++i) {
        result *= 10.0;
    }
    return result;
}

double round_to_place(short place, double value) {
    const double a = std::fabs(value);
    double result = 0.0;
    if (place > 0) {
        const double d = power_of_ten(static_cast<short>(place - 1));
        // Place 3 with 250: 250 / 100 plus the half floors to 3, giving 300.
        result = std::floor(a / d + kRoundingHalf) * d;
    } else {
        const double d = power_of_ten(static_cast<short>(-place));
        result = std::floor(a * d + kRoundingHalf) / d;
    }
    return value < 0 ? -result : result;
}

double scale_from_place(short place, double value) {
    // Places below 1 divide by 1.0.
    return value / power_of_ten(static_cast<short>(place - 1));
}
