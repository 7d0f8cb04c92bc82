#pragma once

#include <string>

#include "model/option_enums.h"

class kvDate;

// A date as a text field shows it. Format options the list does not know format like
// kDateNumeric. Shortened month names follow the date-format setting: the month is the first word
// of the text for settings 1 and 4, the second for 2, 3, 5 and 6.
std::string format_date(DateFormatOpts format, const kvDate& date);

// A column heading's date from the parts a column carries (month 0 means no month, period 0 no
// period). Unknown formats give the empty text.
std::string format_column_date(ColDateFormatOpts format, short month, short day, short year, short period);
