#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

// Calendar dates and times of day as the framework hands them around, with their text forms.
//
// A date has one of three forms: a full date (month, day, year), a month-and-year date (statement
// columns by month) and a month-and-day date (no year). The all-zero date is empty: it stands for a
// date that is not settled and formats as the empty text.
class kvDate {
public:
    enum Form : short { FullDate = 0, MonthYear = 1, MonthDay = 2 };

    kvDate() = default;
    // A full date exactly as given; Normalize() brings it into the calendar.
    kvDate(int month, int day, int year) : m_form(FullDate), m_month(month), m_day(day), m_year(year) {}
    static kvDate MakeMonthYear(int month, int year);
    static kvDate MakeMonthDay(int month, int day);

    // "1999-12-31": the form dates are stored in; nothing for any other text or a day that is not
    // in the calendar.
    static std::optional<kvDate> FromIso(std::string_view text);
    // "1999-12-31" for a valid full date, else the empty text.
    std::string IsoText() const;

    Form GetForm() const { return m_form; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }
    int Year() const { return m_year; }
    bool IsEmpty() const { return m_month == 0 && m_day == 0 && m_year == 0; }
    // The date lies in the calendar for its form (a month-and-day date allows February 29).
    bool IsValid() const;

    // Brings the date into the calendar:
    // - a year of 0 to 99 is a two-digit year: below 50 in the 2000s, else in the 1900s (full and
    //   month-and-year dates);
    // - a month beyond 12 or below 1 moves on or back by whole years (month 13 of 1999 is January
    //   2000, month 0 is December of the year before); a month-and-day date has no year to carry into;
    // - a day beyond the end of its month moves on into the following months, a day of 0 or less
    //   back into the months before (February 30, 1999 is March 2; March 0 is the last of February);
    // - a month-and-year date keeps no day.
    // The empty date stays empty.
    void Normalize();

    // The date as text; a date that is empty or not valid gives the empty text.
    // - option 1: month name, for example "December 31, 1999", "December 1999", "December 31";
    //   option 0 (and any other): numbers, "12/31/1999", "12/1999", "12/31".
    // - yearOption 0: two-digit year ("99"); 1: four digits.
    // - abbreviated: month names cut to three letters ("Dec 31, 1999"); numbers are not affected.
    // The order of month, day and year and the separator of the numbers follow xd_date_format().
    std::string Format(short option, short yearOption, bool abbreviated) const;

    // Day arithmetic on full dates (a date outside the calendar is normalised first).
    void AddDays(long days);
    // Moves by whole months; a day past the end of the new month becomes its last day.
    void AddMonths(int months);
    // Days since 0001-01-01 of the proleptic Gregorian calendar (that day is 0).
    long DayNumber() const;
    static kvDate FromDayNumber(long dayNumber);

    static bool IsLeapYear(int year);
    // Days in a month of a year; month-and-day dates use 29 for February.
    static int DaysInMonth(int month, int year);
    // "January" to "December"; the empty text for any other month.
    static std::string MonthName(int month);

    friend bool operator==(const kvDate& a, const kvDate& b) {
        return a.m_form == b.m_form && a.m_year == b.m_year && a.m_month == b.m_month && a.m_day == b.m_day;
    }
    // Chronological order (year, month, day); compare dates of one form.
    friend std::strong_ordering operator<=>(const kvDate& a, const kvDate& b) {
        if (auto c = a.m_year <=> b.m_year; c != 0) {
            return c;
        }
        if (auto c = a.m_month <=> b.m_month; c != 0) {
            return c;
        }
        return a.m_day <=> b.m_day;
    }

private:
    Form m_form = FullDate;
    int m_month = 0;
    int m_day = 0;
    int m_year = 0;
};

// A time of day.
class kvTime {
public:
    kvTime() = default;
    kvTime(int hour, int minute, int second = 0, int millisecond = 0)
        : m_hour(hour), m_minute(minute), m_second(second), m_millisecond(millisecond) {}

    int Hour() const { return m_hour; }
    int Minute() const { return m_minute; }
    int Second() const { return m_second; }
    int Millisecond() const { return m_millisecond; }

    // 12-hour text: "9:05 PM", with seconds "9:05:07 PM".
    std::string Format(bool withSeconds) const;

    friend bool operator==(const kvTime&, const kvTime&) = default;

private:
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    int m_millisecond = 0;
};

// The date-format setting: the order of month, day and year in date texts.
// 1 month-day-year, 2 day-month-year, 3 year-month-day with "/" between numbers; 4, 5 and 6 the
// same three orders with "-". Any other stored value counts as 1.
short xd_date_format();

// Today's date and the time now, from the platform clock.
void xd_get_date(kvDate& date);
void xd_get_time(kvTime& time);

// Moves a full date by whole months (the day kept, or the month's last day) and then by days.
void xd_offset_date(kvDate& date, int months, long days);

// Text of a time of day:
// form 1: 12-hour hours and minutes, the hour right-aligned in two places (" 9:05 PM", "11:30 AM");
// form 2: the same with seconds (" 9:05:07 PM");
// form 0 and any other: 24-hour "21:05:07".
void xd_alpha_time(const kvTime& time, std::string& text, short form);

namespace platform {

// Sets the date-format setting for the process (a company's own setting is taken when it opens).
void setDateFormatSetting(short setting);

} // namespace platform
