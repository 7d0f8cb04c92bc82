/*
 * Does calendar work by turning a date into a count of days and back, so that overlong days and
 * leap years fall out of plain addition. kvDate checks, normalises, shifts and prints dates on top
 * of that pair of conversions, in ways that depend on the date's form. The order and separator in
 * printed dates come from one process-wide setting, read afresh by each Format call that prints a
 * date. The current date and time come from the platform clock, and times of day have text forms
 * of their own.
 */
#include "platform/core/date.h"

#include <atomic>
#include <cstdlib>

#include "platform/core/clock.h"
#include "platform/core/text.h"

namespace {

// Atomic, since it may be set while other threads format dates. The raw value is kept;
// xd_date_format() maps values outside 1 to 6 to 1.
std::atomic<short> g_dateFormat{1};

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Days from 1970-01-01 to a proleptic Gregorian date (negative before it).
long daysFromCivil(long y, long m, long d) {
    // Years are counted from March, so the leap day comes last, where it shifts no other month.
    // `m` must be 1 to 12, but `d` may lie outside the month, as it is simply added.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the truncating division round down for negative years: -1 gives era
    // -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Days before the month, counted from March: April is (153 + 2) / 5 = 31, May (306 + 2) / 5 =
    // 61.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 falls in year 1969 of this count: era 4, year 369 of it, day 306, so 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(long z, int& year, int& month, int& day) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of
    // the 400-year cycle: 146096 - 100 + 4 - 1 gives year 399, where 146000 would give 400.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

const long kDayZero = daysFromCivil(1, 1, 1);

// Floor division and the matching remainder, for carrying months into years.
long floorDiv(long a, long b) {
    long q = a / b;
    // Division truncates toward zero, so -1 / 12 is 0 and has to be lowered to -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };

Order currentOrder() {
    switch (xd_date_format()) {
    case 2:
    case 5:
        return Order::DayMonthYear;
    case 3:
    case 6:
        return Order::YearMonthDay;
    default:
        return Order::MonthDayYear;
    }
}

char currentSeparator() {
    const short s = xd_date_format();
    return (s >= 4 && s <= 6) ? '-' : '/';
}

} // namespace

kvDate kvDate::MakeMonthYear(int month, int year) {
    kvDate d(month, 0, year);
    d.m_form = MonthYear;
    return d;
}

kvDate kvDate::MakeMonthDay(int month, int day) {
    kvDate d(month, day, 0);
    d.m_form = MonthDay;
    return d;
}

bool kvDate::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int kvDate::DaysInMonth(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    if (month == 2 && IsLeapYear(year)) {
        return 29;
    }
    return kDays[month - 1];
}

std::string kvDate::MonthName(int month) {
    return (month >= 1 && month <= 12) ? kMonthNames[month - 1] : "";
}

bool kvDate::IsValid() const {
    if (m_month < 1 || m_month > 12) {
        return false;
    }
    switch (m_form) {
    case MonthYear:
        return m_year >= 1;
    case MonthDay:
        return m_day >= 1 && m_day <= DaysInMonth(m_month, 2000);
    case FullDate:
        break;
    }
    return m_year >= 1 && m_day >= 1 && m_day <= DaysInMonth(m_month, m_year);
}

void kvDate::Normalize() {
    if (IsEmpty()) {
        return;
    }
    // Must come before the month carry: month 13 of 99 becomes month 13 of 1999, then January
    // 2000. The other way round the year would be 100 and no longer be expanded.
    if (m_form != MonthDay && m_year >= 0 && m_year <= 99) {
        m_year += m_year < 50 ? 2000 : 1900;
    }
    // Months count from 0 here: month 0 gives index -1, carry -1 and month 12; month 13 gives
    // index 12, carry 1 and month 1.
    const long monthIndex = m_month - 1;
    const long carry = floorDiv(monthIndex, 12);
    m_month = static_cast<int>(monthIndex - carry * 12 + 1);
    if (m_form == MonthYear) {
        m_year += static_cast<int>(carry);
        m_day = 0;
        return;
    }
    if (m_form == MonthDay) {
        // Carry days through a leap year, so February 29 stays a day of its own, then drop the year.
        int y = 0;
        int m = 0;
        int d = 0;
        civilFromDays(daysFromCivil(2000, m_month, 1) + m_day - 1, y, m, d);
        m_month = m;
        m_day = d;
        return;
    }
    m_year += static_cast<int>(carry);
    // Day 30 of February 1999 is February 1 plus 29 days, March 2. The day count is computed
    // before the call writes to the same three fields.
    civilFromDays(daysFromCivil(m_year, m_month, 1) + m_day - 1, m_year, m_month, m_day);
}

std::string kvDate::Format(short option, short yearOption, bool abbreviated) const {
    if (IsEmpty() || !IsValid()) {
        return std::string();
    }
    const Order order = currentOrder();
    const std::string year =
        yearOption == 0 ? platform::format("%02d", m_year % 100) : platform::format("%04d", m_year);
    if (option == 1) {
        std::string month = MonthName(m_month);
        if (abbreviated) {
            month.resize(3);
        }
        const std::string day = platform::format("%d", m_day);
        switch (m_form) {
        case MonthYear:
            return order == Order::YearMonthDay ? year + " " + month : month + " " + year;
        case MonthDay:
            return order == Order::DayMonthYear ? day + " " + month : month + " " + day;
        case FullDate:
            break;
        }
        switch (order) {
        case Order::DayMonthYear:
            return day + " " + month + " " + year;
        case Order::YearMonthDay:
            return year + " " + month + " " + day;
        case Order::MonthDayYear:
            break;
        }
        return month + " " + day + ", " + year;
    }
    const std::string sep(1, currentSeparator());
    const std::string month = platform::format("%02d", m_month);
    const std::string day = platform::format("%02d", m_day);
    switch (m_form) {
    case MonthYear:
        return order == Order::YearMonthDay ? year + sep + month : month + sep + year;
    case MonthDay:
        return order == Order::DayMonthYear ? day + sep + month : month + sep + day;
    case FullDate:
        break;
    }
    switch (order) {
    case Order::DayMonthYear:
        return day + sep + month + sep + year;
    case Order::YearMonthDay:
        return year + sep + month + sep + day;
    case Order::MonthDayYear:
        break;
    }
    return month + sep + day + sep + year;
}

std::optional<kvDate> kvDate::FromIso(std::string_view text) {
    // The fixed width refuses "1999-2-3", and number() takes digits only, so signs and spaces fail
    // too.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    auto number = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0;
    int m = 0;
    int d = 0;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d)) {
        return std::nullopt;
    }
    kvDate date(m, d, y);
    if (!date.IsValid()) {
        return std::nullopt;
    }
    return date;
}

std::string kvDate::IsoText() const {
    if (m_form != FullDate || !IsValid()) {
        return std::string();
    }
    return platform::format("%04d-%02d-%02d", m_year, m_month, m_day);
}

long kvDate::DayNumber() const {
    kvDate d = *this;
    if (!d.IsValid()) {
        d.Normalize();
    }
    return daysFromCivil(d.m_year, d.m_month, d.m_day) - kDayZero;
}

kvDate kvDate::FromDayNumber(long dayNumber) {
    kvDate d;
    civilFromDays(dayNumber + kDayZero, d.m_year, d.m_month, d.m_day);
    return d;
}

void kvDate::AddDays(long days) {
    if (m_form != FullDate) {
        return;
    }
    *this = FromDayNumber(DayNumber() + days);
}

void kvDate::AddMonths(int months) {
    if (m_form != FullDate) {
        return;
    }
    if (!IsValid()) {
        Normalize();
    }
    // Months since year 0, counted from 0: January 31, 2001 plus one is 24013, which splits into
    // 2001 and month 2.
    const long index = static_cast<long>(m_year) * 12 + (m_month - 1) + months;
    m_year = static_cast<int>(floorDiv(index, 12));
    m_month = static_cast<int>(index - static_cast<long>(m_year) * 12 + 1);
    const int last = DaysInMonth(m_month, m_year);
    // January 31 becomes February 28. The old day is not remembered, so two steps of one month end
    // on March 28, while one step of two ends on March 31.
    if (m_day > last) {
        m_day = last;
    }
}

std::string kvTime::Format(bool withSeconds) const {
    // Hours 0 and 12 both show as 12, told apart by AM and PM.
    const int hour12 = m_hour % 12 == 0 ? 12 : m_hour % 12;
    const char* half = m_hour < 12 ? "AM" : "PM";
    if (withSeconds) {
        return platform::format("%d:%02d:%02d %s", hour12, m_minute, m_second, half);
    }
    return platform::format("%d:%02d %s", hour12, m_minute, half);
}

short xd_date_format() {
    const short s = g_dateFormat.load();
    return (s >= 1 && s <= 6) ? s : 1;
}

void xd_get_date(kvDate& date) {
    const std::tm& t = platform::clock().now().local;
    date = kvDate(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
}

void xd_get_time(kvTime& time) {
    // A single reading supplies all four fields, so they belong to one instant.
    const platform::ClockReading r = platform::clock().now();
    time = kvTime(r.local.tm_hour, r.local.tm_min, r.local.tm_sec, r.milliseconds);
}

void xd_offset_date(kvDate& date, int months, long days) {
    // The order matters: January 30, 2001 plus a month and a day is February 28, then March 1;
    // days first would give January 31, then February 28.
    date.AddMonths(months);
    date.AddDays(days);
}

void xd_alpha_time(const kvTime& time, std::string& text, short form) {
    const int hour12 = time.Hour() % 12 == 0 ? 12 : time.Hour() % 12;
    const char* half = time.Hour() < 12 ? "AM" : "PM";
    switch (form) {
    case 1:
        text = platform::format("%2d:%02d %s", hour12, time.Minute(), half);
        break;
    case 2:
        text = platform::format("%2d:%02d:%02d %s", hour12, time.Minute(), time.Second(), half);
        break;
    default:
        text = platform::format("%02d:%02d:%02d", time.Hour(), time.Minute(), time.Second());
        break;
    }
}

namespace platform {

void setDateFormatSetting(short setting) {
    g_dateFormat.store(setting);
}

} // namespace platform
