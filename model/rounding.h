#pragma once

// The rounding of amounts. Every rounding of the engine goes through round_to_place, so that halves
// round away from zero in spite of binary representation error.

// The double nearest to 0.50000000005 (bytes 38 DF 06 00 00 00 E0 3F): added before the floor so
// that a value like 2.345 stored as 2.34499999... still rounds up at the half.
inline constexpr double kRoundingHalf = 0.50000000005;

// 10 to the power n, by repeated multiplication; 1.0 for n of 0 or less.
double power_of_ten(short n);

// Rounds |value| to a place and gives the sign back: place 1 rounds to units, 2 to tens, 3 to
// hundreds, 4 to thousands; place 0 also to units, -1 to tenths, -2 to hundredths.
double round_to_place(short place, double value);

// value divided by 10 to the power (place - 1): an amount in the units of a rounding place.
double scale_from_place(short place, double value);
