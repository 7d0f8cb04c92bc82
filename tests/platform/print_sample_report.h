#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace print_sample {

// One field of a printed line: its text, registry font, position, width, format, border bits and
// decimals.
struct Field {
    const char* text;
    short font;
    short pos;
    short width;
    short format;
    short border = 0;
    short decimals = 0;
};

// Prints one line of `fields` on `printer` through the formatter calls; `advance` false draws it
// without moving down.
void line(short printer, std::initializer_list<Field> fields, bool advance = true);

// Fonts of the sample report: the 10 pt default, a 12 pt bold title font and a 10 pt italic.
struct Fonts {
    short body = 0;
    short title = 0;
    short italic = 0;
};
Fonts fonts();

// Prints a small three-page report on `printer` through the formatter calls alone: every field format,
// the three borders (and two combined), a line with advance 0, a bitmap, a switch to landscape for
// page 2 and back to portrait for page 3.
void print(short printer);

// A QGuiApplication for the tests that draw or measure with font files (created once, offscreen under
// ctest).
void ensure_gui_application();

// The texts of the report in reading order.
std::vector<std::string> texts();

} // namespace print_sample
