#include "core/TimeArithmetic.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quellor;
using quellor::test::TzGuard;

namespace {

// 1970-01-01 plus whole seconds, for expected UTC instants.
TimePoint Utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return DaysFromCivil({y, mo, d}) * 86400 + h * 3600 + mi * 60 + s;
}

} // namespace

TEST(TimeArithmetic, MakeTimePointRejectsFieldsOutOfRange)
{
    TzGuard tz("UTC");
    struct Case {
        int y, mo, d, h, mi, s;
    } cases[] = {{1899, 12, 31, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 13, 1, 0, 0, 0},
                 {2026, 1, 0, 0, 0, 0},   {2026, 1, 32, 0, 0, 0}, {2026, 1, 1, 24, 0, 0},
                 {2026, 1, 1, 0, 60, 0},  {2026, 1, 1, 0, 0, 60}, {2026, 1, 1, -1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_THROW(MakeTimePoint(c.y, c.mo, c.d, c.h, c.mi, c.s), std::invalid_argument)
            << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s;
    EXPECT_EQ(MakeTimePoint(1900, 1, 1, 0, 0, 0), Utc(1900, 1, 1, 0, 0));
}

// Each row: a zone, a local time, and the instant it must give. Gaps move on by their length,
// repeated times give their first occurrence.
TEST(TimeArithmetic, MakeTimePointInRealZones)
{
    struct Case {
        const char* zone;
        int y, mo, d, h, mi;
        TimePoint expected;
    } cases[] = {
        {"Europe/Berlin", 2026, 12, 12, 10, 0, Utc(2026, 12, 12, 9, 0)},
        {"Europe/Berlin", 2027, 3, 28, 2, 30, Utc(2027, 3, 28, 1, 30)},   // gap: 03:30 CEST
        {"Europe/Berlin", 2026, 10, 25, 2, 30, Utc(2026, 10, 25, 0, 30)}, // first 02:30, CEST
        {"America/New_York", 2027, 3, 14, 2, 15, Utc(2027, 3, 14, 7, 15)},
        {"America/New_York", 2026, 11, 1, 1, 30, Utc(2026, 11, 1, 5, 30)},
        {"Asia/Kathmandu", 2026, 6, 1, 0, 0, Utc(2026, 5, 31, 18, 15)},
        // Lord Howe Island moves its clocks by half an hour.
        {"Australia/Lord_Howe", 2026, 10, 4, 2, 10, Utc(2026, 10, 3, 15, 40)}, // 02:40
        {"Australia/Lord_Howe", 2026, 4, 5, 1, 45, Utc(2026, 4, 4, 14, 45)},
        {"Pacific/Chatham", 2026, 9, 27, 2, 50, Utc(2026, 9, 26, 14, 5)},
        // Samoa skipped 30 December 2011 altogether: its times land on the 31st.
        {"Pacific/Apia", 2011, 12, 30, 8, 0, Utc(2011, 12, 30, 18, 0)},
        {"Pacific/Apia", 2011, 12, 31, 8, 0, Utc(2011, 12, 30, 18, 0)},
        // Troll station jumps by two hours.
        {"Antarctica/Troll", 2026, 3, 29, 1, 30, Utc(2026, 3, 29, 1, 30)},
    };
    for (const Case& c : cases) {
        TzGuard tz(c.zone);
        EXPECT_EQ(MakeTimePoint(c.y, c.mo, c.d, c.h, c.mi, 0), c.expected)
            << c.zone << ' ' << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi;
    }
}

TEST(TimeArithmetic, BreakDownAndBackIsTheSameInstant)
{
    TzGuard tz("Europe/Berlin");
    // Every quarter hour across the autumn change: the first pass through 02:00-03:00 converts
    // back exactly; the second pass reads as the first, an hour earlier.
    for (TimePoint t = Utc(2026, 10, 24, 22, 0); t < Utc(2026, 10, 25, 4, 0); t += 900) {
        LocalTime lt = BreakDownLocal(t);
        TimePoint back = MakeTimePoint(lt.year, lt.month, lt.day, lt.hour, lt.minute, lt.second);
        bool secondPass = t >= Utc(2026, 10, 25, 1, 0) && t < Utc(2026, 10, 25, 2, 0);
        EXPECT_EQ(back, secondPass ? t - 3600 : t) << t;
    }
}

TEST(TimeArithmetic, SystemTimeBelow1900IsZero)
{
    TzGuard tz("Europe/Berlin");
    SystemTime st{1899, 12, 0, 31, 23, 0, 0, 0};
    EXPECT_EQ(SystemTimeToTimePoint(st), 0);
    SystemTime ok{2026, 12, 3, 12, 10, 0, 0, 999}; // day of week and milliseconds are ignored
    EXPECT_EQ(SystemTimeToTimePoint(ok), Utc(2026, 12, 12, 9, 0));
}

TEST(TimeArithmetic, CalendarArithmetic)
{
    struct Case {
        CivilDate from;
        int days;
        CivilDate to;
    } cases[] = {{{2026, 12, 31}, 1, {2027, 1, 1}},  {{2028, 2, 28}, 1, {2028, 2, 29}},
                 {{2100, 2, 28}, 1, {2100, 3, 1}},   {{2000, 2, 28}, 1, {2000, 2, 29}},
                 {{2026, 3, 1}, -1, {2026, 2, 28}},  {{1969, 12, 31}, 1, {1970, 1, 1}},
                 {{2026, 12, 12}, 7, {2026, 12, 19}}};
    for (const Case& c : cases)
        EXPECT_EQ(AddDays(c.from, c.days), c.to)
            << c.from.year << '-' << c.from.month << '-' << c.from.day << " + " << c.days;
}

TEST(TimeArithmetic, FormatRemainingTime)
{
    struct Case {
        TimeSpan span;
        const char* text;
    } cases[] = {{0, "0:00:00"},
                 {59, "0:00:59"},
                 {3 * 86400, "72:00:00"},
                 {86400 + 2 * 3600 + 3 * 60 + 4, "26:03:04"},
                 {7 * 86400 - 1, "167:59:59"},
                 {-61, "-0:01:01"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatRemainingTime(c.span), c.text) << c.span;
    EXPECT_EQ(SpanDays(86400 + 3661), 1);
    EXPECT_EQ(SpanHoursPart(86400 + 3661), 1);
    EXPECT_EQ(SpanMinutesPart(86400 + 3661), 1);
    EXPECT_EQ(SpanSecondsPart(86400 + 3661), 1);
}

// The fields are padded to their widths and never cut: a five-digit year stays whole.
TEST(TimeArithmetic, IsoAndClockTexts)
{
    EXPECT_EQ(FormatIsoFields(2026, 12, 3, 6, 0, 9), "2026-12-03T06:00:09");
    EXPECT_EQ(FormatIsoFields(65535, 1, 31, 23, 59, 59), "65535-01-31T23:59:59");
    EXPECT_EQ(FormatIsoFields(999, 10, 10, 10, 10, 10), "0999-10-10T10:10:10");
    EXPECT_EQ(FormatClockTime(0), "00:00:00");
    EXPECT_EQ(FormatClockTime(86399), "23:59:59");
    EXPECT_EQ(FormatClockTime(3600 + 60 + 1), "01:01:01");
}

TEST(TimeArithmetic, LocalTimesKeepTheirZoneUntilTheyFollowTheSystem)
{
    TzGuard berlin("Europe/Berlin");
    const TimePoint noonUtc = 1781870400; // 2026-06-19 12:00:00 UTC
    EXPECT_EQ(BreakDownLocal(noonUtc).hour, 14);
    // The system's zone changes; conversions keep the old one until they are told to follow.
    setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(BreakDownLocal(noonUtc).hour, 14);
    EXPECT_TRUE(FollowTimeZone());
    EXPECT_EQ(BreakDownLocal(noonUtc).hour, 21);
    EXPECT_FALSE(FollowTimeZone()) << "nothing changed since";
}
