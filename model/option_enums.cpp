/*
 * Turns print-option values into the texts shown for them. The fixed lists are plain switches,
 * while the two date functions format a sample date with the same formatters that take a real one,
 * so sample and format can't drift apart.
 */
#include "model/option_enums.h"

#include "model/date_format.h"
#include "platform/core/date.h"

namespace {
constexpr const char* kInvalidValue = "Error - Invalid Value";
}

void translate_round_to_nearest_opt(RoundToNearestOpts opt, std::string& text) {
    switch (opt) {
    case kRoundToNone:
        text = "None";
        break;
    case kRoundToOne:
        text = "One";
        break;
    case kRoundToTen:
        text = "Ten";
        break;
    case kRoundToHundred:
        text = "One Hundred";
        break;
    case kRoundToThousand:
        text = "One Thousand";
        break;
    // The enums have a fixed 16-bit type, so a stored number such as 7 is a legal value that
    // matches no case and ends up here.
    default:
        text = kInvalidValue;
        break;
    }
}

void translate_rounding_method_opt(RoundingMethodOpts opt, std::string& text) {
    switch (opt) {
    case kRoundAndCarry:
        text = "Round and Carry";
        break;
    case kRoundEachLine:
        text = "Round each line";
        break;
    case kAddThenRound:
        text = "Add, then round";
        break;
    default:
        text = kInvalidValue;
        break;
    }
}

void translate_curr_symbol_pos_opt(CurrencySymbolPosOpts opt, std::string& text) {
    switch (opt) {
    case kCurrencySymbolFixed:
        text = "Fixed";
        break;
    case kCurrencySymbolFloating:
        text = "Floating";
        break;
    default:
        text = kInvalidValue;
        break;
    }
}

std::string translate_calc_opt(CalculationOpts opt) {
    switch (opt) {
    case kAddThenCalculate:
        return "Add, then calculate";
    case kCalculateThenAdd:
        return "Calculate, then add";
    default:
        return "Unknown calculation option";
    }
}

std::string translate_text_date_format_opt(DateFormatOpts opt) {
    // Day 31 can't be mistaken for a month, so the sample shows which part comes first.
    return format_date(opt, kvDate(12, 31, 1999));
}

std::string translate_col_date_format_opt(ColDateFormatOpts opt) {
    // The last argument is the period, which the period format prints as "Period 1".
    return format_column_date(opt, 12, 31, 1999, 1);
}
