#pragma once

#include <string>
#include <vector>

#include "platform/print/print_line.h"

class FontCharacteristicsClass;
class IOFontClass;
class Report;

// The lines of the setup listings (the design listing that the print objects' PrintData builds, and
// the program's listings of accumulators, prefix groups and statement groups).
//
// Every field is in the report font (Report::GetFont) unless said otherwise. A label line has two
// fields: the label at the indent and the value at the value column, 4400 (4.4 inches); both have
// width 0, format 0, no decimals and no border. Indents are thousandths of an inch.
//
// Each construct_ block makes a new line that the caller owns; the matching print_ block builds the
// same line, prints it with Report::PrintLine and frees it.

inline constexpr short kListingValueColumn = 4400;

// "%d - " for a listing line number, nothing for 0.
std::string listing_line_number(unsigned short lineNumber);

// The label with the value text.
platform::print::PrintLinePtr construct_text_line(const std::string& label, const std::string& value,
                                                  short indent, Report* report);
void print_text_value(const std::string& label, const std::string& value, short indent, Report* report);

// The label with "Yes" for a value other than 0, "No" for 0.
platform::print::PrintLinePtr construct_bool_line(const std::string& label, short value, short indent,
                                                  Report* report);
void print_bool_value(const std::string& label, short value, short indent, Report* report);

// The label with the value as a decimal number.
platform::print::PrintLinePtr construct_numeric_line(const std::string& label, long value, short indent,
                                                     Report* report);
void print_numeric_value(const std::string& label, long value, short indent, Report* report);

// The label with `value`, thousandths of an inch, shown as inches with two decimals ("1.25 inches").
platform::print::PrintLinePtr construct_measurement_line(const std::string& label, long value, short indent,
                                                         Report* report);
void print_measurement_value(const std::string& label, long value, short indent, Report* report);

// The label with the display name of font number `font`.
platform::print::PrintLinePtr construct_font_line(short font, short indent, Report* report,
                                                  const std::string& label);
void print_font_value(short font, short indent, Report* report, const std::string& label);

// One field: the text at the indent.
platform::print::PrintLinePtr construct_text_only_line(const std::string& text, short indent, Report* report);
void print_text_only_line(const std::string& text, short indent, Report* report);

// One field at position 0 in the underlined variant of the report font.
platform::print::PrintLinePtr construct_section_title(const std::string& text, Report* report);
void print_section_title(const std::string& text, Report* report);

// One field at the indent in the italic variant of the report font.
platform::print::PrintLinePtr construct_instruction_title(const std::string& text, short indent,
                                                          Report* report);
void print_instruction_title(const std::string& text, short indent, Report* report);

// The label `labelPrefix` + "Font Characteristic =" with "Normal", or with "Bold ", "Underlined " and
// "Italicized " for the characteristics that are set, in that order.
platform::print::PrintLinePtr
construct_font_characteristic_line(const FontCharacteristicsClass& characteristics, short indent,
                                   Report* report, const std::string& labelPrefix);
// The same line without a prefix; nothing is printed for normal characteristics.
void print_font_characteristic(const FontCharacteristicsClass& characteristics, short indent, Report* report);

// "Column type =" with "Units" (0), "Currency" (1), "Percent" (2), "Ratio" (3), otherwise
// "Error - Invalid column type".
platform::print::PrintLinePtr construct_column_type_line(short columnType, short indent, Report* report);

// "Print Test =" with the text of an amount line's print test: "Always print" (0), "Do not print when
// zero", "Print only when credit", "Print only when debit", "Print only when credit or zero", "Print
// only when debit or zero", "Never print" (6), otherwise "Error - Invalid print test".
platform::print::PrintLinePtr construct_print_test_line(short printTest, short indent, Report* report);
void print_print_test(short printTest, short indent, Report* report);

// "Font = " and the font's display name as a text of the report, when there is a font.
void print_font_data(const IOFontClass* font, short indent, Report* report);

// Cuts a long text into text-only lines at the indent and appends them to `lines`; prints nothing.
// A text holding a line feed is cut at each line end (a carriage return, a line feed or both), and
// the empty lines between paragraphs are dropped, as are line ends before the first line; its lines
// are never cut further. A text without a line feed is cut into lines of at most 60 characters, at
// the last blank that leaves a line of at most 60 (the blank itself is dropped), or after 60
// characters when there is none; what remains is the last line, which may be empty.
void split_text_into_lines(const std::string& text, short indent, Report* report,
                           std::vector<platform::print::PrintLinePtr>& lines);
