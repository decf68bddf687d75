#pragma once

#include "platform/api/SystemTime.h"

#include <cstdint>
#include <string>

namespace quellor {

// Seconds since 1970-01-01 00:00:00 UTC.
using TimePoint = std::int64_t;
// A count of seconds.
using TimeSpan = std::int64_t;

inline constexpr std::int64_t kSecondsPerDay = 86400;
inline constexpr std::int64_t kSecondsPerHour = 3600;
inline constexpr std::int64_t kSecondsPerMinute = 60;
inline constexpr int kDaysPerWeek = 7;

// Local calendar fields of a time point.
struct LocalTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4; // 0 Sunday to 6 Saturday
};

struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const CivilDate&) const = default;
};

// The time point of a local calendar time. Daylight saving is found from the time zone: a time
// that the clocks skip in spring is moved on by the length of the gap (02:30 becomes 03:30), and
// a time that occurs twice in autumn gives its first occurrence. Throws std::invalid_argument
// for fields out of range (year below 1900, month 0, hour 24, ...) and std::runtime_error when
// the conversion itself fails.
TimePoint MakeTimePoint(int year, int month, int day, int hour, int minute, int second);

// Local calendar fields of a time point. Throws std::runtime_error for a time point the
// runtime library cannot break down.
LocalTime BreakDownLocal(TimePoint t);

// Local times are taken in the time zone found when the process first needed it, or at the last
// call of this, which reads the system's zone again. Reading it costs a look at the zone file,
// so it is done once per task that must follow a change of zone (a reschedule, a tick of the
// main window's clock) instead of at every conversion: a reschedule alone makes thousands.
// True when the zone changed.
bool FollowTimeZone();

// The time point of a broken-down time; a year below 1900 gives 0. Milliseconds and the day of
// the week are ignored.
TimePoint SystemTimeToTimePoint(const SystemTime& st);
// The broken-down time of local calendar fields, with day of week and milliseconds 0.
SystemTime ToSystemTime(const LocalTime& lt);

// Monday 0 to Sunday 6, the bit of that day in a week-day mask.
inline int WeekDayIndex(int dayOfWeek)
{
    return (dayOfWeek + 6) % kDaysPerWeek;
}

// Calendar arithmetic on dates, independent of any time zone.
std::int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(std::int64_t days);
CivilDate AddDays(const CivilDate& date, int days);

// Parts of a time span (integer division toward zero).
inline std::int64_t SpanDays(TimeSpan s)
{
    return s / kSecondsPerDay;
}
inline std::int64_t SpanHoursPart(TimeSpan s)
{
    return s / kSecondsPerHour - SpanDays(s) * 24;
}
inline std::int64_t SpanMinutesPart(TimeSpan s)
{
    return s / 60 - (s / kSecondsPerHour) * 60;
}
inline std::int64_t SpanSecondsPart(TimeSpan s)
{
    return s - (s / 60) * 60;
}

// Whole hours, then minutes and seconds as two digits each: 26:03:04.
std::string FormatRemainingTime(TimeSpan span);

// The local time of a time point as YYYY-MM-DDTHH:MM:SS (the year may have five digits at the
// end of the clock's range). Throws std::runtime_error as BreakDownLocal does.
std::string FormatLocalIso(TimePoint t);

// Calendar fields as YYYY-MM-DDTHH:MM:SS, each padded with zeros to its width and never cut.
std::string FormatIsoFields(int year, int month, int day, int hour, int minute, int second);

// A time of day given in seconds (0 to 86399) as HH:MM:SS.
std::string FormatClockTime(int secondsOfDay);

} // namespace quellor
