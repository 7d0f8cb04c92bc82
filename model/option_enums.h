#pragma once

#include <cstdint>
#include <string>

// The print-option enumerations, stored as 16-bit values, and their display texts. A stored value
// outside its list keeps its number; its display text says that it is not valid.

enum RoundToNearestOpts : std::int16_t {
    kRoundToNone = 0,
    kRoundToOne = 1,
    kRoundToTen = 2,
    kRoundToHundred = 3,
    kRoundToThousand = 4,
};

enum RoundingMethodOpts : std::int16_t {
    kRoundAndCarry = 0,
    kRoundEachLine = 1,
    kAddThenRound = 2,
};

enum CurrencySymbolPosOpts : std::int16_t {
    kCurrencySymbolFixed = 0,
    kCurrencySymbolFloating = 1,
};

enum CalculationOpts : std::int16_t {
    kAddThenCalculate = 0,
    kCalculateThenAdd = 1,
};

// Dates in text fields; the samples are those of December 31, 1999 with the month name first.
enum DateFormatOpts : std::int16_t {
    kDateMonthName = 0,       // "December 31, 1999"
    kDateMonthNameUpper = 1,  // "DECEMBER 31, 1999"
    kDateShortMonth = 2,      // "Dec 31, 1999"
    kDateShortMonthUpper = 3, // "DEC 31, 1999"
    kDateNumeric = 4,         // "12/31/99"
    kDateNumericFullYear = 5, // "12/31/1999"
};

// Dates in column headings, from a month, day, year and period.
enum ColDateFormatOpts : std::int16_t {
    kColDateMonth = 0,           // "December"
    kColDateMonthUpper = 1,      // "DECEMBER"
    kColDateShortMonth = 2,      // "Dec"
    kColDateShortMonthUpper = 3, // "DEC"
    kColDateMonthDay = 4,        // "12/31"
    kColDateNumeric = 5,         // "12/31/99"
    kColDateNumericFullYear = 6, // "12/31/1999"
    kColDateMonthYear = 7,       // "12/99"
    kColDateMonthFullYear = 8,   // "12/1999"
    kColDatePeriod = 9,          // "Period 1"
};

void translate_round_to_nearest_opt(RoundToNearestOpts opt, std::string& text);
void translate_rounding_method_opt(RoundingMethodOpts opt, std::string& text);
void translate_curr_symbol_pos_opt(CurrencySymbolPosOpts opt, std::string& text);
std::string translate_calc_opt(CalculationOpts opt);
// The sample of a date format: December 31, 1999 in that format.
std::string translate_text_date_format_opt(DateFormatOpts opt);
// The sample of a column date format: month 12, day 31, year 1999, period 1 in that format.
std::string translate_col_date_format_opt(ColDateFormatOpts opt);
