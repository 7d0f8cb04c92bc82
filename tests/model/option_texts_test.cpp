/*
 * Checks how option values, dates and amounts become display text or rounded numbers, mostly
 * through tables whose rows are run one by one under a trace naming the row. The date tests go
 * through one shared date-order setting: a row sets it, then calls the formatter, which picks
 * order and separator from it. A fixture returns the setting to 1 afterwards, because one test
 * relies on it without setting it. The rounding test compares doubles exactly and ends on the
 * bytes of the constant itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/date_format.h"
#include "model/option_enums.h"
#include "model/rounding.h"
#include "platform/core/date.h"

namespace {

// Lets the tables hold plain ints, including -1 and 5, for which the error texts are expected.
template <class Enum> Enum as(int value) {
    return static_cast<Enum>(value);
}

TEST(OptionTexts, DisplayTextsAndTheirErrors) {
    struct Case {
        int value;
        std::string round_to, method, position, calc;
    };
    const std::vector<Case> cases = {
        {0, "None", "Round and Carry", "Fixed", "Add, then calculate"},
        {1, "One", "Round each line", "Floating", "Calculate, then add"},
        {2, "Ten", "Add, then round", "Error - Invalid Value", "Unknown calculation option"},
        {3, "One Hundred", "Error - Invalid Value", "Error - Invalid Value", "Unknown calculation option"},
        {4, "One Thousand", "Error - Invalid Value", "Error - Invalid Value", "Unknown calculation option"},
        {5, "Error - Invalid Value", "Error - Invalid Value", "Error - Invalid Value",
         "Unknown calculation option"},
        {-1, "Error - Invalid Value", "Error - Invalid Value", "Error - Invalid Value",
         "Unknown calculation option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The same string goes through three calls without being emptied, so each function has to
        // replace the text and not append: row 0 must turn "old" into "None".
        std::string text = "old";
        translate_round_to_nearest_opt(as<RoundToNearestOpts>(c.value), text);
        EXPECT_EQ(text, c.round_to);
        translate_rounding_method_opt(as<RoundingMethodOpts>(c.value), text);
        EXPECT_EQ(text, c.method);
        translate_curr_symbol_pos_opt(as<CurrencySymbolPosOpts>(c.value), text);
        EXPECT_EQ(text, c.position);
        // This one returns its text instead of filling an argument, and its fallback wording
        // differs from the other three.
        EXPECT_EQ(translate_calc_opt(as<CalculationOpts>(c.value)), c.calc);
    }
}

// Sets the date-format setting for one test and puts the default back.
class DateTexts : public testing::Test {
protected:
    // Runs after a failed check as well. The last row of ColumnDateFormats leaves the setting at
    // 5, while SamplesOfTheOptionLists expects slashes and month first without setting anything.
    void TearDown() override { platform::setDateFormatSetting(1); }
};

TEST_F(DateTexts, TextDateFormatsUnderEachDateOrder) {
    struct Case {
        short setting;
        int format;
        kvDate date;
        std::string text;
    };
    const kvDate end(12, 31, 1999);
    const kvDate may(5, 5, 2000);
    // Settings 1 and 4 put the month first, 2 and 5 the day, 3 and 6 the year; 4 swaps the slashes
    // for dashes, so format 5 gives 12-31-1999. Formats 6 and -1 give the same text as format 4,
    // and an empty date gives an empty text.
    const std::vector<Case> cases = {
        {1, 0, end, "December 31, 1999"},
        {1, 1, end, "DECEMBER 31, 1999"},
        {1, 2, end, "Dec 31, 1999"},
        {1, 3, end, "DEC 31, 1999"},
        {1, 4, end, "12/31/99"},
        {1, 5, end, "12/31/1999"},
        {1, 6, end, "12/31/99"},
        {1, -1, end, "12/31/99"},
        {1, 2, may, "May 5, 2000"},
        {2, 0, end, "31 December 1999"},
        {2, 2, end, "31 Dec 1999"},
        {2, 3, end, "31 DEC 1999"},
        {2, 4, end, "31/12/99"},
        {3, 2, end, "1999 Dec 31"},
        {4, 2, end, "Dec 31, 1999"},
        {4, 5, end, "12-31-1999"},
        {5, 2, may, "5 May 2000"},
        {6, 2, end, "1999 Dec 31"},
        {1, 0, kvDate(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "setting " << c.setting << " format " << c.format << " " << c.text);
        platform::setDateFormatSetting(c.setting);
        EXPECT_EQ(format_date(as<DateFormatOpts>(c.format), c.date), c.text);
    }
}

TEST_F(DateTexts, ColumnDateFormats) {
    struct Case {
        short setting;
        int format;
        short month, day, year, period;
        std::string text;
    };
    // A zero part counts as missing: format 5 with day 0 drops to "12/99", and with year 0 gives
    // nothing. Out-of-range parts roll over: month 13 becomes January, and February 30 without a
    // year becomes 03/01, which takes February as having 29 days.
    const std::vector<Case> cases = {
        {1, 0, 12, 31, 1999, 1, "December"},
        {1, 1, 12, 31, 1999, 1, "DECEMBER"},
        {1, 2, 12, 31, 1999, 1, "Dec"},
        {1, 3, 12, 31, 1999, 1, "DEC"},
        {1, 4, 12, 31, 1999, 1, "12/31"},
        {1, 5, 12, 31, 1999, 1, "12/31/99"},
        {1, 6, 12, 31, 1999, 1, "12/31/1999"},
        {1, 7, 12, 31, 1999, 1, "12/99"},
        {1, 8, 12, 31, 1999, 1, "12/1999"},
        {1, 9, 12, 31, 1999, 1, "Period 1"},
        {1, 10, 12, 31, 1999, 1, ""},
        {1, -1, 12, 31, 1999, 1, ""},
        {1, 9, 0, 0, 0, 0, ""},
        {1, 4, 3, 0, 0, 0, "3"},
        {1, 0, 0, 31, 1999, 1, ""},
        {1, 2, 0, 31, 1999, 1, ""},
        {1, 4, 0, 31, 1999, 1, ""},
        {1, 5, 12, 0, 1999, 0, "12/99"},
        {1, 6, 12, 0, 1999, 0, "12/1999"},
        {1, 5, 12, 31, 0, 0, ""},
        {1, 6, 12, 0, 0, 0, ""},
        {1, 7, 12, 31, 0, 0, ""},
        {1, 8, 0, 31, 1999, 0, ""},
        {1, 0, 13, 0, 1999, 0, "January"},
        {1, 4, 2, 30, 0, 0, "03/01"},
        {3, 0, 12, 31, 1999, 1, "December"},
        {3, 3, 12, 31, 1999, 1, "DEC"},
        {3, 7, 12, 31, 1999, 1, "99/12"},
        {2, 4, 12, 31, 1999, 1, "31/12"},
        {5, 6, 12, 31, 1999, 1, "31-12-1999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "setting " << c.setting << " format " << c.format << " -> " << c.text);
        platform::setDateFormatSetting(c.setting);
        EXPECT_EQ(format_column_date(as<ColDateFormatOpts>(c.format), c.month, c.day, c.year, c.period),
                  c.text);
    }
}

TEST_F(DateTexts, SamplesOfTheOptionLists) {
    EXPECT_EQ(translate_text_date_format_opt(kDateShortMonthUpper), "DEC 31, 1999");
    EXPECT_EQ(translate_text_date_format_opt(kDateNumeric), "12/31/99");
    EXPECT_EQ(translate_col_date_format_opt(kColDateShortMonth), "Dec");
    EXPECT_EQ(translate_col_date_format_opt(kColDatePeriod), "Period 1");
}

TEST(Rounding, HalvesRoundAwayFromZeroAtEveryPlace) {
    struct Case {
        short place;
        double value;
        double result;
    };
    // Places 0 and 1 both round to whole numbers; from there place n rounds to 10^(n-1), so place
    // 3 takes 1250 to 1300. The nearest double to 1.005 lies slightly below it, yet 1.01 is
    // expected, so a plain scale and round is not enough.
    const std::vector<Case> cases = {
        {-2, -2.345, -2.35},    {3, 1250.0, 1300.0},     {0, 2.5, 3.0},   {1, 2.5, 3.0},
        {-2, 1.005, 1.01},      {-2, 0.285, 0.29},       {2, 15.0, 20.0}, {2, 14.999, 10.0},
        {4, -1499.99, -1000.0}, {4, -1500.0, -2000.0},   {0, -0.4, 0.0},  {-1, 0.05, 0.1},
        {0, 0.0, 0.0},          {5, 123456.0, 120000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place << ", " << c.value);
        EXPECT_EQ(round_to_place(c.place, c.value), c.result);
    }
    // A negative exponent gives 1 and not a fraction.
    EXPECT_EQ(power_of_ten(-1), 1.0);
    EXPECT_EQ(power_of_ten(0), 1.0);
    EXPECT_EQ(power_of_ten(3), 1000.0);
    // Place 3 divides by 10^2, so 1250 becomes 12.5, while place 1 leaves the value as it is.
    EXPECT_EQ(scale_from_place(3, 1250.0), 12.5);
    EXPECT_EQ(scale_from_place(1, 7.0), 7.0);

    const std::uint8_t expected[8] = {0x38, 0xDF, 0x06, 0x00, 0x00, 0x00, 0xE0, 0x3F};
    std::uint8_t bytes[8];
    // Comparing bytes fixes the constant to its last bit, in little-endian order.
    std::memcpy(bytes, &kRoundingHalf, sizeof bytes);
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

} // namespace
