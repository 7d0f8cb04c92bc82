#pragma once

#include <cstdint>

// The units of the design editor. Records store positions and sizes as unsigned 16-bit thousandths
// of an inch (the picture's positions as signed 32-bit ones); the screen works in pixels of the
// view. Every dialog and drag that turns a typed or computed distance into a record value goes
// through these, so that none of them converts by hand.

// The page width of a design in thousandths of an inch.
inline constexpr int kPortraitPageWidth = 8500;
inline constexpr int kLandscapePageWidth = 11000;

// The largest distance an unsigned 16-bit field holds, in inches: the upper bound of every dialog
// edit of such a distance.
inline constexpr double kMax16BitDistanceInches = 65.535;

// A typed distance in inches as thousandths of an inch, rounded to the nearest thousandth: 2.01
// gives 2010 (truncating 2.01 × 1000 would give 2009 in binary floating point).
long inches_to_thousandths(double inches);

// Whether a typed distance counts as a change of the stored value: its thousandths differ from the
// stored value by more than 9.
bool is_distance_changed(double inches, long storedThousandths);

// A computed position or width made fit for an unsigned 16-bit record field: values below 0 give 0,
// values above 65535 give 65535 (as does +infinity), anything else its integer part; not-a-number
// gives 0.
std::uint16_t clamp_to_u16(double value);
