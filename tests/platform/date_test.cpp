/*
 * Checks how dates are formatted, normalized, calculated and parsed, how the current date and time
 * are read, and how the random source repeats. A date has one of several forms: full, month and
 * year, month and day, or empty, and formatting and normalizing treat each differently. Formatting
 * also depends on a process-wide order setting, and the current time on a replaceable clock, so
 * the fixture resets both after each of its tests. Table-driven cases carry most of the rules,
 * with a trace that names the failing row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/date.h"

namespace {

class DateTest : public ::testing::Test {
protected:
    // Runs after a failed test as well, so a day-first order or a fixed clock does not leak into
    // the tests that follow in the same process.
    void TearDown() override {
        platform::setDateFormatSetting(1);
        platform::setClock(nullptr);
    }
};

// Builds its text from the raw fields and not through Format, so failure messages stay readable
// for impossible dates, for which Format gives nothing.
std::string fields(const kvDate& d) {
    return std::to_string(d.Month()) + "/" + std::to_string(d.Day()) + "/" + std::to_string(d.Year());
}

} // namespace

TEST_F(DateTest, FormatsEachFormInEachOrder) {
    const kvDate full(12, 31, 1999);
    const kvDate early(1, 5, 2003);
    const kvDate monthYear = kvDate::MakeMonthYear(12, 1999);
    const kvDate monthDay = kvDate::MakeMonthDay(12, 31);
    struct Case {
        // Settings 1 to 3 choose month, day or year first with slashes; 4 to 6 repeat those orders
        // with dashes. The dash appears only in the numeric form: setting 4 still spells out
        // "December 31, 1999".
        short setting;
        kvDate date;
        // Option 1 spells the month and other values give numbers. A yearOption of 1 writes four
        // digits, and 0 only the last two.
        short option, yearOption;
        bool abbreviated;
        std::string text;
    };
    // Numeric forms pad to two digits while spelled ones do not: January 5 gives "01/05/03" but
    // "January 5, 2003". A form without a year or a day simply drops that part, so a month and day
    // under setting 3 is "12/31". Format does not correct its date: February 30 gives an empty
    // text, not March 2.
    const std::vector<Case> cases = {
        // Month first (the default setting).
        {1, full, 1, 1, false, "December 31, 1999"},
        {1, full, 1, 0, false, "December 31, 99"},
        {1, full, 1, 1, true, "Dec 31, 1999"},
        {1, full, 0, 1, false, "12/31/1999"},
        {1, full, 0, 0, false, "12/31/99"},
        {1, early, 1, 1, false, "January 5, 2003"},
        {1, early, 0, 0, false, "01/05/03"},
        {1, monthYear, 1, 1, false, "December 1999"},
        {1, monthYear, 0, 0, false, "12/99"},
        {1, monthYear, 0, 1, false, "12/1999"},
        {1, monthDay, 1, 1, false, "December 31"},
        {1, monthDay, 0, 0, false, "12/31"},
        // Day first.
        {2, full, 1, 1, false, "31 December 1999"},
        {2, full, 0, 1, false, "31/12/1999"},
        {2, monthYear, 1, 1, false, "December 1999"},
        {2, monthDay, 1, 0, false, "31 December"},
        {2, monthDay, 0, 0, false, "31/12"},
        // Year first.
        {3, full, 1, 1, false, "1999 December 31"},
        {3, full, 0, 0, false, "99/12/31"},
        {3, monthYear, 1, 1, false, "1999 December"},
        {3, monthYear, 0, 1, false, "1999/12"},
        {3, monthDay, 0, 0, false, "12/31"},
        // The same orders with dashes.
        {4, full, 0, 1, false, "12-31-1999"},
        {5, full, 0, 0, false, "31-12-99"},
        {6, full, 0, 1, false, "1999-12-31"},
        {4, full, 1, 1, false, "December 31, 1999"},
        // An unknown option gives numbers; an unknown setting counts as month first.
        {1, full, 7, 1, false, "12/31/1999"},
        {9, full, 0, 1, false, "12/31/1999"},
        // Empty and impossible dates give the empty text.
        {1, kvDate(), 1, 1, false, ""},
        {1, kvDate(2, 30, 1999), 1, 1, false, ""},
        {1, kvDate(13, 1, 1999), 0, 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("setting " + std::to_string(c.setting) + ", " + fields(c.date) + " -> " + c.text);
        // Format takes no order argument and reads the global setting, so this has to come before
        // it for each row.
        platform::setDateFormatSetting(c.setting);
        EXPECT_EQ(c.date.Format(c.option, c.yearOption, c.abbreviated), c.text);
    }
}

TEST_F(DateTest, NormalizeBringsDatesIntoTheCalendar) {
    struct Case {
        kvDate in;
        kvDate out;
    };
    // Months carry into years and surplus days into the following months. Month 25 of 1999 is two
    // years and one month on, January 2001; February 30, 1999 is two days past the 28th, March 2.
    // Day 0 is the last day of the month before, and -1 the day before that. 1900 is not a leap
    // year but 2000 is, hence the different results for February 29.
    const std::vector<Case> cases = {
        {kvDate(12, 31, 1999), kvDate(12, 31, 1999)},
        {kvDate(2, 30, 1999), kvDate(3, 2, 1999)},
        {kvDate(2, 29, 2000), kvDate(2, 29, 2000)},
        {kvDate(2, 29, 1900), kvDate(3, 1, 1900)},
        {kvDate(3, 0, 2004), kvDate(2, 29, 2004)},
        {kvDate(1, -1, 2000), kvDate(12, 30, 1999)},
        {kvDate(13, 1, 1999), kvDate(1, 1, 2000)},
        {kvDate(0, 15, 2000), kvDate(12, 15, 1999)},
        {kvDate(25, 31, 1999), kvDate(1, 31, 2001)},
        {kvDate(12, 32, 1999), kvDate(1, 1, 2000)},
        // Two-digit years: below 50 in the 2000s.
        {kvDate(6, 30, 99), kvDate(6, 30, 1999)},
        {kvDate(6, 30, 49), kvDate(6, 30, 2049)},
        {kvDate(6, 30, 50), kvDate(6, 30, 1950)},
        {kvDate(6, 30, 0), kvDate(6, 30, 2000)},
        // Month and year: the month carries into the year (period 13 of 1999) and no day is kept.
        {kvDate::MakeMonthYear(13, 1999), kvDate::MakeMonthYear(1, 2000)},
        {kvDate::MakeMonthYear(0, 2000), kvDate::MakeMonthYear(12, 1999)},
        {kvDate::MakeMonthYear(3, 5), kvDate::MakeMonthYear(3, 2005)},
        // Month and day: February 29 is a day; a later day carries into March; no year appears.
        {kvDate::MakeMonthDay(2, 29), kvDate::MakeMonthDay(2, 29)},
        {kvDate::MakeMonthDay(2, 30), kvDate::MakeMonthDay(3, 1)},
        {kvDate::MakeMonthDay(14, 1), kvDate::MakeMonthDay(2, 1)},
        {kvDate::MakeMonthDay(12, 32), kvDate::MakeMonthDay(1, 1)},
        // The empty date stays empty.
        {kvDate(), kvDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fields(c.in) + " form " + std::to_string(c.in.GetForm()));
        kvDate d = c.in;
        d.Normalize();
        EXPECT_EQ(d, c.out) << fields(d);
        // Whatever goes in, the result must be either empty or a real date, so callers can format
        // it without a further check.
        EXPECT_TRUE(d.IsEmpty() || d.IsValid());
    }
}

TEST_F(DateTest, NormalizedMonthYearFormatsAsColumnsNeedIt) {
    kvDate d = kvDate::MakeMonthYear(13, 1999);
    d.Normalize();
    EXPECT_EQ(d.Format(1, 1, false), "January 2000");
    // Without a year, February counts 29 days, so day 0 of March is February 29.
    kvDate md = kvDate::MakeMonthDay(3, 0);
    md.Normalize();
    EXPECT_EQ(md.Format(0, 0, false), "02/29");
}

TEST_F(DateTest, ArithmeticAndIsoForm) {
    kvDate d(1, 31, 2000);
    // Adding months keeps the day where it can and otherwise cuts it to the month's end: January
    // 31 becomes February 29. The cut is not remembered, so going back 14 months gives December
    // 29, 1998, not the 31st.
    d.AddMonths(1);
    EXPECT_EQ(d, kvDate(2, 29, 2000));
    d.AddMonths(-14);
    EXPECT_EQ(d, kvDate(12, 29, 1998));
    d.AddDays(3);
    EXPECT_EQ(d, kvDate(1, 1, 1999));
    kvDate e(12, 31, 1999);
    xd_offset_date(e, 0, 1);
    EXPECT_EQ(e, kvDate(1, 1, 2000));
    EXPECT_EQ(kvDate(3, 1, 2000).DayNumber() - kvDate(2, 1, 2000).DayNumber(), 29);
    // Day numbers count from January 1 of year 1 as 0, so the difference of two of them is a
    // number of days.
    EXPECT_EQ(kvDate(1, 1, 1).DayNumber(), 0);
    EXPECT_EQ(kvDate::FromDayNumber(kvDate(7, 4, 1776).DayNumber()), kvDate(7, 4, 1776));
    EXPECT_LT(kvDate(12, 31, 1999), kvDate(1, 1, 2000));

    EXPECT_EQ(kvDate::FromIso("1999-12-31"), kvDate(12, 31, 1999));
    EXPECT_EQ(kvDate(1, 5, 2003).IsoText(), "2003-01-05");
    // Parsing is strict: four, two and two digits with dashes, and a date that exists. February
    // 29, 1999 is refused here, not carried into March as Normalize would do.
    for (const char* bad : {"1999-02-29", "1999-13-01", "1999-1-01", "19991231", "abcd-ef-gh", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(kvDate::FromIso(bad).has_value());
    }
}

TEST_F(DateTest, TodayAndTimeComeFromTheClock) {
    // A fixed reading makes the results below predictable; its last argument, 120, comes back as
    // the fourth field of kvTime.
    platform::setClock(
        std::make_shared<platform::FixedClock>(platform::ClockReading::at(2026, 3, 7, 21, 5, 9, 120)));
    kvDate today;
    xd_get_date(today);
    EXPECT_EQ(today, kvDate(3, 7, 2026));
    kvTime now;
    xd_get_time(now);
    EXPECT_EQ(now, kvTime(21, 5, 9, 120));
    EXPECT_EQ(now.Format(true), "9:05:09 PM");
    EXPECT_EQ(now.Format(false), "9:05 PM");

    struct Case {
        kvTime time;
        short form;
        std::string text;
    };
    // Form 1 is a 12-hour time, form 2 adds the seconds and form 0 is the 24-hour time. The
    // 12-hour forms put a space before a one-digit hour so that columns line up, which Format does
    // not do. Hour 0 shows as 12 AM and hour 12 as 12 PM.
    const std::vector<Case> cases = {
        {kvTime(21, 5, 9), 1, " 9:05 PM"},   {kvTime(11, 30, 0), 1, "11:30 AM"},
        {kvTime(0, 7, 0), 1, "12:07 AM"},    {kvTime(12, 0, 0), 1, "12:00 PM"},
        {kvTime(9, 5, 7), 2, " 9:05:07 AM"}, {kvTime(21, 5, 7), 0, "21:05:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text;
        xd_alpha_time(c.time, text, c.form);
        EXPECT_EQ(text, c.text);
    }
}

TEST(RandomSource, RepeatsAfterTheSameSeed) {
    platform::RandomSource& r = platform::randomSource();
    // The sequence is compared with its own first run and not with fixed numbers, so the test
    // requires repeatability and the range 0 to 32767 but no particular generator.
    r.seed(1234);
    std::vector<int> first;
    first.reserve(5);
    for (int i = 0; i < 5; ++i) {
        first.push_back(r.next());
    }
    r.seed(1234);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.next(), first[static_cast<std::size_t>(i)]);
    }
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
}
