#include "core/TimeArithmetic.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>

namespace quellor {

namespace {

bool LocalFieldsAt(TimePoint t, std::tm& out)
{
    std::time_t tt = static_cast<std::time_t>(t);
    if (static_cast<TimePoint>(tt) != t)
        return false;
    // localtime_r keeps the zone it has (FollowTimeZone); localtime would read the zone file
    // again at every call.
    return localtime_r(&tt, &out) != nullptr;
}

// Local wall-clock seconds counted as if the zone were UTC.
std::int64_t LocalSeconds(const std::tm& tm)
{
    CivilDate date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    return DaysFromCivil(date) * kSecondsPerDay + tm.tm_hour * kSecondsPerHour +
           tm.tm_min * kSecondsPerMinute + tm.tm_sec;
}

// The offset from UTC in force at an instant, or false when it cannot be known.
bool OffsetAt(TimePoint t, std::int64_t& offset)
{
    std::tm tm;
    if (!LocalFieldsAt(t, tm))
        return false;
    offset = LocalSeconds(tm) - t;
    return true;
}

} // namespace

bool FollowTimeZone()
{
    const std::string before = std::string(tzname[0]) + '/' + tzname[1] + '/' +
                               std::to_string(timezone) + '/' + std::to_string(daylight);
    tzset();
    const std::string after = std::string(tzname[0]) + '/' + tzname[1] + '/' +
                              std::to_string(timezone) + '/' + std::to_string(daylight);
    return before != after;
}

std::int64_t DaysFromCivil(const CivilDate& date)
{
    // Days since 1970-01-01 in the proleptic Gregorian calendar.
    std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t mp = (date.month + 9) % 12;
    std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(std::int64_t days)
{
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t doe = days - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

CivilDate AddDays(const CivilDate& date, int days)
{
    return CivilFromDays(DaysFromCivil(date) + days);
}

TimePoint MakeTimePoint(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 1900 || year > 65535 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::invalid_argument("MakeTimePoint: calendar field out of range");

    const std::int64_t local = DaysFromCivil({year, month, day}) * kSecondsPerDay +
                               hour * kSecondsPerHour + minute * kSecondsPerMinute + second;

    // The offsets in force two days before and two days after. No zone changes its offset twice
    // within four days, so the wanted instant is local minus one of them. An instant is valid
    // when the offset in force at it is the one used to find it.
    std::int64_t before = 0, after = 0;
    if (!OffsetAt(local - 2 * kSecondsPerDay, before) ||
        !OffsetAt(local + 2 * kSecondsPerDay, after))
        throw std::runtime_error("MakeTimePoint: the local time cannot be converted");

    bool found = false;
    TimePoint best = 0;
    // Mostly both offsets are the same: they give the same candidate, looked at once.
    const std::int64_t offsets[] = {before, after};
    const int distinct = before == after ? 1 : 2;
    for (int i = 0; i < distinct; ++i) {
        const std::int64_t offset = offsets[i];
        TimePoint candidate = local - offset;
        std::int64_t actual = 0;
        if (OffsetAt(candidate, actual) && actual == offset && (!found || candidate < best)) {
            best = candidate;
            found = true;
        }
    }
    if (found)
        return best; // The earlier of two valid instants is the first occurrence.

    if (before != after) {
        // The clocks skipped this time: read it with the offset from before the gap, which
        // lands as far past the gap's end as the time lay past its start.
        return local - before;
    }
    // Two changes close together: take the offset at the first guess and check once more.
    std::int64_t offset = 0;
    if (OffsetAt(local - before, offset)) {
        std::int64_t actual = 0;
        if (OffsetAt(local - offset, actual) && actual == offset)
            return local - offset;
    }
    return local - before;
}

LocalTime BreakDownLocal(TimePoint t)
{
    std::tm tm;
    if (!LocalFieldsAt(t, tm))
        throw std::runtime_error("BreakDownLocal: the time point cannot be broken down");
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

TimePoint SystemTimeToTimePoint(const SystemTime& st)
{
    if (st.year < 1900)
        return 0;
    return MakeTimePoint(st.year, st.month, st.day, st.hour, st.minute, st.second);
}

SystemTime ToSystemTime(const LocalTime& lt)
{
    SystemTime st;
    st.year = static_cast<std::uint16_t>(lt.year);
    st.month = static_cast<std::uint16_t>(lt.month);
    st.day = static_cast<std::uint16_t>(lt.day);
    st.hour = static_cast<std::uint16_t>(lt.hour);
    st.minute = static_cast<std::uint16_t>(lt.minute);
    st.second = static_cast<std::uint16_t>(lt.second);
    return st;
}

std::string FormatRemainingTime(TimeSpan span)
{
    // A remaining time is never negative; should one be, write its sign once instead of on
    // every part.
    if (span < 0) {
        std::string text = "-";
        text += FormatRemainingTime(span == INT64_MIN ? INT64_MAX : -span);
        return text;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld",
                  static_cast<long long>(SpanDays(span) * 24 + SpanHoursPart(span)),
                  static_cast<long long>(SpanMinutesPart(span)),
                  static_cast<long long>(SpanSecondsPart(span)));
    return buf;
}

namespace {

// printf's "%0*d" for the numbers of a date and a time, which the status report writes for
// every alarm and start: printf itself costs more than everything else about them.
void AppendPadded(std::string& out, int value, int width)
{
    unsigned magnitude = static_cast<unsigned>(value);
    if (value < 0) {
        out += '-';
        magnitude = 0u - magnitude;
        --width;
    }
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    for (int i = count; i < width; ++i)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

} // namespace

std::string FormatIsoFields(int year, int month, int day, int hour, int minute, int second)
{
    std::string out;
    out.reserve(20);
    AppendPadded(out, year, 4);
    out += '-';
    AppendPadded(out, month, 2);
    out += '-';
    AppendPadded(out, day, 2);
    out += 'T';
    AppendPadded(out, hour, 2);
    out += ':';
    AppendPadded(out, minute, 2);
    out += ':';
    AppendPadded(out, second, 2);
    return out;
}

std::string FormatClockTime(int secondsOfDay)
{
    std::string out;
    out.reserve(8);
    AppendPadded(out, secondsOfDay / 3600, 2);
    out += ':';
    AppendPadded(out, secondsOfDay % 3600 / 60, 2);
    out += ':';
    AppendPadded(out, secondsOfDay % 60, 2);
    return out;
}

std::string FormatLocalIso(TimePoint t)
{
    const LocalTime lt = BreakDownLocal(t);
    return FormatIsoFields(lt.year, lt.month, lt.day, lt.hour, lt.minute, lt.second);
}

} // namespace quellor
