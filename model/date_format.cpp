/*
 * Turns dates into display text for text fields and column headings. The date class does the basic
 * formatting, and the helpers here then cut or pick out the month name by its position among the
 * blank-separated words, which depends on the date-format setting. Column dates may lack parts, so
 * format_column_date checks for zeros before it builds a date.
 */
#include "model/date_format.h"

#include "platform/core/date.h"
#include "platform/core/text.h"

namespace {

// Cuts word `index` (0 or 1) of a blank-separated text to its first three characters, keeping the
// rest of the text; a shorter word, or a word the text does not have, stays as it is.
std::string shorten_word(std::string text, int index) {
    std::size_t start = 0;
    if (index == 1) {
        const std::size_t blank = text.find(' ');
        if (blank == std::string::npos) {
            return text;
        }
        start = blank + 1;
    }
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) {
        end = text.size();
    }
    // Only the letters past the third are removed. For "5 January 2024" and index 1 the word runs
    // from 2 to 9, so four characters go at position 5 and "5 Jan 2024" is left.
    if (end - start > 3) {
        text.erase(start + 3, end - start - 3);
    }
    return text;
}

std::string shorten_month(std::string text) {
    switch (xd_date_format()) {
    case 1:
    case 4:
        return shorten_word(std::move(text), 0);
    case 2:
    case 3:
    case 5:
    case 6:
        return shorten_word(std::move(text), 1);
    default:
        return text;
    }
}

// Applies to dates made of month and year only. That is why settings 2 and 5 count as month first
// here although shorten_month takes the second word for them: there the text also has a day.
bool month_name_first() {
    switch (xd_date_format()) {
    case 1:
    case 2:
    case 4:
    case 5:
        return true;
    default:
        return false;
    }
}

// The month name of a month-and-year date, alone (f 0, 1) or cut to three letters (f 2, 3).
std::string column_month_name(ColDateFormatOpts format, short month, short year) {
    kvDate date = kvDate::MakeMonthYear(month, year);
    date.Normalize();
    std::string text = date.Format(1, 1, false);
    if (format == kColDateMonthUpper || format == kColDateShortMonthUpper) {
        platform::makeUpper(text);
    }
    const bool first = month_name_first();
    const std::size_t blank = text.find(' ');
    if (format == kColDateMonth || format == kColDateMonthUpper) {
        if (blank == std::string::npos) {
            return text;
        }
        // "January 2024" gives the part before the blank and "2024 January" the part after it,
        // both "January".
        return first ? text.substr(0, blank) : text.substr(blank + 1);
    }
    if (!first && blank != std::string::npos) {
        text.erase(0, blank + 1);
    }
    // When the month comes first the year is still in the text, and this cut removes it too:
    // "January 2024" becomes "Jan".
    if (text.size() > 3) {
        text.resize(3);
    }
    return text;
}

std::string month_year_numbers(short month, short year, short year_option) {
    kvDate date = kvDate::MakeMonthYear(month, year);
    date.Normalize();
    return date.Format(0, year_option, false);
}

} // namespace

std::string format_date(DateFormatOpts format, const kvDate& date) {
    switch (format) {
    case kDateMonthName:
        return date.Format(1, 1, false);
    case kDateMonthNameUpper:
        return platform::toUpper(date.Format(1, 1, false));
    case kDateShortMonth:
        return shorten_month(date.Format(1, 1, false));
    case kDateShortMonthUpper:
        return shorten_month(platform::toUpper(date.Format(1, 1, false)));
    case kDateNumericFullYear:
        return date.Format(0, 1, false);
    default:
        return date.Format(0, 0, false);
    }
}

std::string format_column_date(ColDateFormatOpts format, short month, short day, short year, short period) {
    switch (format) {
    case kColDateMonth:
    case kColDateMonthUpper:
    case kColDateShortMonth:
    case kColDateShortMonthUpper:
        return month == 0 ? std::string() : column_month_name(format, month, year);
    case kColDateMonthDay: {
        if (month == 0) {
            return std::string();
        }
        // Without a day only the bare month number is shown, so month 3 gives "3".
        if (day == 0) {
            return platform::format("%d", month);
        }
        kvDate date = kvDate::MakeMonthDay(month, day);
        date.Normalize();
        return date.Format(0, 0, false);
    }
    case kColDateNumeric:
    case kColDateNumericFullYear: {
        const short year_option = format == kColDateNumeric ? 0 : 1;
        // A missing month or year gives no text at all, whereas a missing day falls back to the
        // month and year.
        if (month == 0 || year == 0) {
            return std::string();
        }
        if (day == 0) {
            return month_year_numbers(month, year, year_option);
        }
        return kvDate(month, day, year).Format(0, year_option, false);
    }
    case kColDateMonthYear:
    case kColDateMonthFullYear:
        if (month == 0 || year == 0) {
            return std::string();
        }
        return month_year_numbers(month, year, format == kColDateMonthYear ? 0 : 1);
    case kColDatePeriod:
        return period == 0 ? std::string() : platform::format("Period %d", period);
    default:
        return std::string();
    }
}
