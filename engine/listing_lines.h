#pragma once

#include <string>

class Report;

// The lines of the design listing that the print objects' PrintData builds: a label with its value
// at the value column, and instruction titles in the italic variant of the report font. Each prints
// through Report::PrintLine in the report font.

// "%d - " for a listing line number, nothing for 0.
std::string listing_line_number(unsigned short lineNumber);
void print_instruction_title(const std::string& text, short indent, Report* report);
void print_text_value(const std::string& label, const std::string& value, short indent, Report* report);
void print_bool_value(const std::string& label, short value, short indent, Report* report);
// `value` in thousandths of an inch, shown as inches with two decimals.
void print_measurement_value(const std::string& label, long value, short indent, Report* report);
