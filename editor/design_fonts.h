#pragma once

#include <cstdint>

#include "editor/design_view.h"

struct xpf_font_spec;

// The conversions between registry fonts and the LogFont of the font chooser, and the width ratio
// by which positions follow a change of font.

// A height in thousandths of an inch in whole points, rounded: 139 gives 10.
int thousandths_to_points(int thousandths);

// The LogFont of registry font `font` with its height in points; every field cleared when the font's
// face name is empty.
void font_number_to_logfont(short font, LogFont& logFont);

// A cleared font record from `logFont`, whose height is in thousandths of an inch (negative for a
// character height): the point size (both size fields) is that height in points, rounded in floating
// point, so that 10 points given as 138 thousandths stay 10; character set, fixed-pitch bit,
// characteristics (bold for a weight of 700 or more) and face name (cut to 31 bytes).
void logfont_to_font_spec(const LogFont& logFont, xpf_font_spec& spec);

// The registry number of a chosen font: `chosen` with its height taken from `sizeTenths` (tenths of
// a point) in whole points, so that 10.5 points become 10, and `colour` as the text colour.
short chosen_font_number(const LogFont& chosen, int sizeTenths, std::uint32_t colour);

// The average character width of `font` over that of `baseFont`, both measured by the print
// formatter on a sample of the letters and digits. 1.0 when either measures 0 (a font that cannot
// be measured keeps positions as they are). Measures on `printer`, or on a job of its own when 0.
double average_char_width(short font, short baseFont, short printer = 0);

// average_char_width of `newFont` over `oldFont`, a 0 standing for `defaultFont`.
double font_width_ratio(short newFont, short oldFont, short defaultFont, short printer = 0);
