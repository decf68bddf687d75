/*
 * Tests when an alarm with a time of day and a weekday mask rings next. It covers parsing key
 * names into those two parts, and how the Display and Scheduling rules differ for an alarm due
 * exactly now. It also covers the remaining time and next occurrence that CAlarm reports, and the
 * clock changes of Berlin. The last test reads every zone name from the installed tz database and
 * checks daily alarms on the days around each of that zone's offset changes; it skips itself when
 * the database file is absent.
 */
#include "core/Occurrence.h"
#include "core/Alarm.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

using namespace quellor;
using quellor::test::Local;
using quellor::test::TzGuard;

namespace {

// One bit per weekday, Monday lowest; 127 below sets all seven.
constexpr unsigned Mon = 1, Tue = 2, Wed = 4, Thu = 8, Fri = 16, Sat = 32, Sun = 64;

int Sod(int h, int m, int s = 0)
{
    return h * 3600 + m * 60 + s;
}

} // namespace

TEST(KeyName, ParsesLikeTheRuntimeLibrary)
{
    // Each row's key name is an integer whose low 7 bits are the weekday mask and whose higher
    // bits are the seconds of day. For example, 3456031 = 27000 * 128 + 31, which is 07:30 Monday
    // to Friday. 11059200 = 86400 * 128 asks for second 86400 and is invalid.
    struct Case {
        const char* name;
        bool valid;
        int secondsOfDay;
        unsigned weekDays;
    } cases[] = {
        {"3456031", true, 27000, 31},
        {"0", true, 0, 0},
        {"11059199", true, 86399, 127},
        {"abc", true, 0, 0},
        {" 128x", true, 1, 0},
        {"+256", true, 2, 0},
        {"11059200", false, 0, 0},
        {"-128", false, 0, 0},
        {"99999999999999999999", false, 0, 0},
        {"", true, 0, 0},
    };
    for (const Case& c : cases) {
        auto parts = ParseKeyName(c.name);
        ASSERT_EQ(parts.has_value(), c.valid) << c.name;
        if (parts) {
            EXPECT_EQ(parts->secondsOfDay, c.secondsOfDay) << c.name;
            EXPECT_EQ(parts->weekDays, c.weekDays) << c.name;
        }
    }
}

// Wednesday 16 December 2026 in Berlin, unless a row says otherwise.
TEST(Occurrence, DisplayAndSchedulingRules)
{
    TzGuard tz("Europe/Berlin");
    const TimePoint wed0900 = Local(2026, 12, 16, 9, 0);
    // The rules differ only for an alarm due exactly now: for a weekday alarm, Display moves on a
    // week (7) while Scheduling keeps it (0). From Wednesday 09:00, Mon+Wed at 08:00 next rings on
    // Monday the 21st, 5 days ahead.
    struct Case {
        const char* what;
        TimePoint now;
        int secondsOfDay;
        unsigned weekDays;
        OccurrenceRule rule;
        int daysAhead;
    } cases[] = {
        {"one-shot at now", Local(2026, 12, 16, 10, 0), Sod(10, 0), 0, OccurrenceRule::Display, 0},
        {"one-shot a second late", Local(2026, 12, 16, 10, 0, 1), Sod(10, 0), 0,
         OccurrenceRule::Display, 1},
        {"Mon+Wed 08:00 after 09:00 on Wed", wed0900, Sod(8, 0), Mon | Wed, OccurrenceRule::Display,
         5},
        {"Mon+Wed 10:00 on Wed", wed0900, Sod(10, 0), Mon | Wed, OccurrenceRule::Display, 0},
        {"Wed only, passed", wed0900, Sod(8, 0), Wed, OccurrenceRule::Display, 7},
        {"Mon only on Sunday", Local(2026, 12, 13, 9, 0), Sod(8, 0), Mon, OccurrenceRule::Display,
         1},
        {"Wed at now, display", wed0900, Sod(9, 0), Wed, OccurrenceRule::Display, 7},
        {"Wed at now, scheduling", wed0900, Sod(9, 0), Wed, OccurrenceRule::Scheduling, 0},
        {"one-shot 06:00 at 07:00", Local(2026, 12, 16, 7, 0), Sod(6, 0), 0,
         OccurrenceRule::Scheduling, 1},
        {"Sat+Sun 06:00 on Fri 05:00", Local(2026, 12, 18, 5, 0), Sod(6, 0), Sat | Sun,
         OccurrenceRule::Scheduling, 1},
    };
    for (const Case& c : cases) {
        Occurrence o = NextOccurrence(c.secondsOfDay, c.weekDays, c.now, c.rule);
        EXPECT_EQ(o.daysAhead, c.daysAhead) << c.what;
        LocalTime nowLocal = BreakDownLocal(c.now);
        // The expected ring instant is now's local date plus daysAhead, at the alarm's own time of
        // day.
        CivilDate date = AddDays({nowLocal.year, nowLocal.month, nowLocal.day}, c.daysAhead);
        EXPECT_EQ(o.when, Local(date.year, date.month, date.day, c.secondsOfDay / 3600,
                                (c.secondsOfDay / 60) % 60, c.secondsOfDay % 60))
            << c.what;
        EXPECT_EQ(o.start.hour * 3600 + o.start.minute * 60 + o.start.second, c.secondsOfDay);
        // start carries the alarm's time of day but keeps now's day of week, not the day it rings.
        EXPECT_EQ(o.start.dayOfWeek, nowLocal.dayOfWeek) << "keeps now's day of week";
    }
}

TEST(Occurrence, RecordRemainingTime)
{
    TzGuard tz("Europe/Berlin");
    CAlarm alarm(Local(2026, 12, 16, 10, 0));
    alarm.SetWeekDays(0);
    EXPECT_EQ(alarm.GetRemainingTime(Local(2026, 12, 16, 10, 0)), 0);
    // A one-shot alarm one second past its time is due a day later, less that second: 86399.
    EXPECT_EQ(alarm.GetRemainingTime(Local(2026, 12, 16, 10, 0, 1)), 86399);
    alarm.SetWeekDays(Wed);
    // With the Wednesday bit set, an alarm due exactly now is a week away, as in the Display row
    // above.
    EXPECT_EQ(alarm.GetRemainingTime(Local(2026, 12, 16, 10, 0)), 7 * 86400);
    SystemTime next = alarm.GetNextOccurrence(Local(2026, 12, 16, 9, 0));
    EXPECT_EQ(next, (SystemTime{2026, 12, 0, 16, 10, 0, 0, 0}));
}

// Across the spring and autumn changes, a daily alarm near midnight rings on the next calendar
// day: neither a day of 23 hours nor one of 25 makes it skip a date or ring twice on one.
TEST(Occurrence, DaysOf23And25Hours)
{
    TzGuard tz("Europe/Berlin");
    struct Case {
        TimePoint now;
        int secondsOfDay;
        CivilDate expected;
    } cases[] = {
        // Saturday 27 March 2027, 23:30: the night with 23 hours follows.
        {Local(2027, 3, 27, 23, 30), Sod(0, 15), {2027, 3, 28}},
        {Local(2027, 3, 27, 23, 30), Sod(23, 0), {2027, 3, 28}},
        // Sunday 25 October 2026, 00:30: a day with 25 hours.
        {Local(2026, 10, 25, 0, 30), Sod(0, 10), {2026, 10, 26}},
        {Local(2026, 10, 25, 23, 30), Sod(0, 10), {2026, 10, 26}},
    };
    for (const Case& c : cases) {
        for (OccurrenceRule rule : {OccurrenceRule::Display, OccurrenceRule::Scheduling}) {
            // 127 makes the alarm ring every day; both rules must reach the same date.
            Occurrence o = NextOccurrence(c.secondsOfDay, 127, c.now, rule);
            LocalTime rings = BreakDownLocal(o.when);
            EXPECT_EQ((CivilDate{rings.year, rings.month, rings.day}), c.expected);
            EXPECT_EQ(rings.hour * 3600 + rings.minute * 60, c.secondsOfDay);
        }
        CAlarm alarm(c.now);
        alarm.setTimeOnDate({2026, 1, 1}, c.secondsOfDay);
        // The alarm starts on 1 January 2026; normalising must bring it to the expected date and
        // never before now.
        alarm.NormaliseTime(c.now);
        LocalTime normalised = BreakDownLocal(alarm.GetTime());
        EXPECT_EQ((CivilDate{normalised.year, normalised.month, normalised.day}), c.expected);
        EXPECT_GE(alarm.GetTime(), c.now);
    }
}

TEST(Occurrence, SkippedTimeRingsAfterTheGapAndKeepsItsKey)
{
    TzGuard tz("Europe/Berlin");
    CAlarm alarm(Local(2027, 3, 27, 12, 0));
    alarm.setTimeOnDate({2027, 3, 27}, Sod(2, 30));
    alarm.SetWeekDays(127);
    const std::string key = alarm.GetKeyName();
    // Sunday 28 March 2027 has no 02:30; the alarm rings at 03:30 that day, an hour after 01:30.
    const TimePoint now = Local(2027, 3, 28, 1, 30);
    // The 02:30 that Sunday lacks becomes 03:30, and because the clocks jump, that is only 3600
    // seconds after 01:30.
    EXPECT_EQ(alarm.GetRemainingTime(now), 3600);
    EXPECT_EQ(alarm.GetKeyName(), key) << "normalising into the gap must not change the key";
    // On Monday it is back at 02:30.
    EXPECT_EQ(alarm.GetRemainingTime(Local(2027, 3, 29, 1, 30)), 3600);
    // Sunday 31 October 2027 has 02:30 twice; the alarm rings at the first, and its remaining
    // time is that of the occurrence it shows.
    const TimePoint autumn = Local(2027, 10, 31, 1, 30);
    // The first 02:30 is 3600 seconds after 01:30; the repeated one would be 7200 seconds after
    // it.
    EXPECT_EQ(alarm.GetRemainingTime(autumn), 3600);
    EXPECT_EQ(alarm.GetRemainingTime(autumn),
              SystemTimeToTimePoint(alarm.GetNextOccurrence(autumn)) - autumn);
}

namespace {

// Returns the second field of each line starting with "Z " in tzdata.zi; a missing file gives an
// empty list.
std::vector<std::string> AllZones()
{
    std::vector<std::string> zones;
    std::ifstream in("/usr/share/zoneinfo/tzdata.zi");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Z ", 0) == 0) {
            std::istringstream fields(line.substr(2));
            std::string name;
            fields >> name;
            zones.push_back(name);
        }
    return zones;
}

// The zone's offset from UTC in seconds at t: the local fields read back as if they were UTC,
// minus t. A zone one hour ahead gives 3600.
std::int64_t OffsetAt(TimePoint t)
{
    LocalTime lt = BreakDownLocal(t);
    return DaysFromCivil({lt.year, lt.month, lt.day}) * 86400 + lt.hour * 3600 + lt.minute * 60 +
           lt.second - t;
}

} // namespace

// Every zone of the tz database, on the days around each of its changes in 2011, 2026 and 2027
// (and a few plain days): a daily alarm, seen from late evening and from just after midnight,
// rings later than now, on today's or tomorrow's date, at its own time of day unless the clocks
// skip that time.
TEST(Occurrence, EveryZoneAroundItsChanges)
{
    std::vector<std::string> zones = AllZones();
    if (zones.empty())
        GTEST_SKIP() << "the tz database (/usr/share/zoneinfo/tzdata.zi) is not installed";
    // One time just after midnight, one in the hour that spring changes often skip, noon, and one
    // just before midnight.
    const int alarmTimes[] = {Sod(0, 15), Sod(2, 30), Sod(12, 0), Sod(23, 45)};
    std::size_t checked = 0;
    for (const std::string& zone : zones) {
        TzGuard tz(zone.c_str());
        std::vector<CivilDate> days;
        for (int year : {2011, 2026, 2027}) {
            const std::int64_t first = DaysFromCivil({year, 1, 1});
            // Compares offsets at successive UTC midnights. Where the offset changes, the days
            // from two before to one after are added; day 100 adds a plain stretch. The three
            // years are not leap years, so 365 days cover each of them.
            std::int64_t previous = OffsetAt(first * 86400);
            for (std::int64_t d = first; d < first + 365; ++d) {
                std::int64_t offset = OffsetAt(d * 86400 + 86400);
                if (offset != previous || d == first + 100)
                    for (int k = -2; k <= 1; ++k)
                        days.push_back(CivilFromDays(d + k));
                previous = offset;
            }
        }
        for (const CivilDate& day : days) {
            for (int nowSod : {Sod(23, 30), Sod(0, 30)}) {
                const TimePoint now = TimeOnDate(day, nowSod);
                const LocalTime nowLocal = BreakDownLocal(now);
                const CivilDate today{nowLocal.year, nowLocal.month, nowLocal.day};
                for (int sod : alarmTimes) {
                    for (OccurrenceRule rule :
                         {OccurrenceRule::Display, OccurrenceRule::Scheduling}) {
                        Occurrence o = NextOccurrence(sod, 127, now, rule);
                        LocalTime rings = BreakDownLocal(o.when);
                        const CivilDate date{rings.year, rings.month, rings.day};
                        const bool ownTime =
                            rings.hour * 3600 + rings.minute * 60 + rings.second == sod;
                        // True when the offset two days before the ring instant differs from the
                        // offset two days after it, meaning a clock change lies near it.
                        const bool skipped =
                            OffsetAt(o.when - 2 * 86400) != OffsetAt(o.when + 2 * 86400);
                        ASSERT_GT(o.when, now) << zone << " sod " << sod << " now " << now;
                        ASSERT_LE(o.daysAhead, 1) << zone << " now " << now;
                        // Off its own time or date only where the clocks skipped it (Samoa
                        // skipped a whole day).
                        if (!ownTime || !(date == today || date == AddDays(today, 1))) {
                            ASSERT_TRUE(skipped) << zone << " sod " << sod << " now " << now;
                        }
                        // However a change falls, the ring instant is never more than two days
                        // after now.
                        ASSERT_LE(o.when - now, 2 * 86400) << zone << " now " << now;
                        ++checked;
                    }
                }
            }
        }
    }
    // A floor showing the loops really ran across many zones and days.
    EXPECT_GT(checked, 100000u);
}
