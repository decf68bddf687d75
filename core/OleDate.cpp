#include "core/OleDate.h"

#include "core/TimeArithmetic.h"

#include <cmath>
#include <cstdint>

namespace quellor {

namespace {

// Days from 1970-01-01 back to 1899-12-30, the day count's day 0.
const std::int64_t kEpochDays = DaysFromCivil({1899, 12, 30});

bool ToFields(double days, OleDate::Fields& out)
{
    // Beyond these the year is outside 100..9999 whatever the fraction; checking first keeps
    // the conversions below free of overflow for any double, NaN included.
    if (!(days > -657436.0 && days < 2958467.0))
        return false;
    const double whole = std::trunc(days);
    std::int64_t day = static_cast<std::int64_t>(whole);
    std::int64_t seconds = std::llround(std::fabs(days - whole) * 86400.0);
    if (seconds >= 86400) { // rounded up to the next midnight
        seconds -= 86400;
        ++day;
    }
    const std::int64_t unixDays = day + kEpochDays;
    const CivilDate date = CivilFromDays(unixDays);
    if (date.year < 100 || date.year > 9999)
        return false;
    out.year = date.year;
    out.month = date.month;
    out.day = date.day;
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds / 60 % 60);
    out.second = static_cast<int>(seconds % 60);
    // 1970-01-01 was a Thursday.
    out.dayOfWeek = static_cast<int>(((unixDays + 4) % 7 + 7) % 7);
    out.dayOfYear = static_cast<int>(unixDays - DaysFromCivil({date.year, 1, 1}) + 1);
    return true;
}

} // namespace

OleDate OleDate::fromFields(int year, int month, int day, int hour, int minute, int second)
{
    // Fields far out of range cannot survive the round trip; refusing them here keeps the
    // arithmetic small.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return OleDate(0.0, false);
    const std::int64_t whole = DaysFromCivil({year, month, day}) - kEpochDays;
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    const double days = whole < 0 ? static_cast<double>(whole) - time : whole + time;
    Fields back;
    if (!ToFields(days, back) || back.year != year || back.month != month || back.day != day ||
        back.hour != hour || back.minute != minute || back.second != second)
        return OleDate(0.0, false);
    return OleDate(days, true);
}

OleDate OleDate::fromDayCount(double days)
{
    Fields fields;
    if (!ToFields(days, fields))
        return OleDate(0.0, false);
    return OleDate(days, true);
}

OleDate::Fields OleDate::fields() const
{
    Fields fields;
    if (!m_valid || !ToFields(m_days, fields))
        return Fields{};
    return fields;
}

} // namespace quellor
