// The nearest remaining time agrees with asking every alarm, second after second, across
// changes of the clocks and when the clock is set back.

#include "ui/main/NextAlarm.h"
#include "core/AlarmList.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace quellor;
using quellor::test::Local;
using quellor::test::TzGuard;

namespace {

// Every activated alarm asked, exactly 0 left out.
std::optional<TimeSpan> AskEveryAlarm(const CAlarmList& alarms, TimePoint now)
{
    std::optional<TimeSpan> best;
    for (std::size_t i = 0; i < alarms.count(); ++i) {
        CAlarm* alarm = alarms.at(i);
        if (!alarm->IsActivated())
            continue;
        TimeSpan remaining = alarm->GetRemainingTime(now);
        if (remaining != 0 && (!best || remaining < *best))
            best = remaining;
    }
    return best;
}

TEST(NextAlarmTest, AgreesWithAskingEveryAlarmAsTimeGoesOn)
{
    struct Case {
        const char* zone;
        TimePoint (*start)();
    };
    // Ordinary days, the nights the clocks change (an hour, and half an hour on Lord Howe).
    const Case cases[] = {
        {"Europe/Berlin", [] { return Local(2026, 12, 16, 6, 0, 0); }},
        {"Europe/Berlin", [] { return Local(2026, 3, 28, 22, 0, 0); }},
        {"Europe/Berlin", [] { return Local(2026, 10, 24, 22, 0, 0); }},
        {"Australia/Lord_Howe", [] { return Local(2026, 4, 4, 22, 0, 0); }},
        {"America/Santiago", [] { return Local(2026, 9, 5, 22, 0, 0); }},
    };
    std::mt19937 random(12345);
    for (const Case& c : cases) {
        TzGuard tz(c.zone);
        const TimePoint start = c.start();
        const LocalTime day = BreakDownLocal(start);
        CAlarmList alarms;
        for (int i = 0; i < 12; ++i) {
            auto alarm = std::make_unique<CAlarm>(start);
            // Around the changes of the clocks, or anywhere in the day.
            const int second = i % 2 ? static_cast<int>(random() % 86400)
                                     : 3600 + static_cast<int>(random() % 10800);
            alarm->setTimeOnDate({day.year, day.month, day.day}, second);
            alarm->SetWeekDays(static_cast<std::uint8_t>(i % 3 ? random() % 128 : 0));
            alarm->SetActivated(i % 4 != 0);
            alarms.add(std::move(alarm));
        }
        // One search kept over 30 hours of ticks, now and then landing on an alarm's second,
        // and once with the clock set back.
        NextAlarmSearch search;
        TimePoint now = start;
        for (int tick = 0; tick < 400; ++tick) {
            if (tick == 200)
                now -= 5 * kSecondsPerHour;
            now += 1 + static_cast<TimePoint>(random() % 600);
            if (tick % 7 == 0) {
                // The very second of one of the alarms.
                const TimeSpan left = alarms.at(random() % alarms.count())->GetRemainingTime(now);
                if (left < 600)
                    now += left;
            }
            ASSERT_EQ(search.Nearest(alarms, now), AskEveryAlarm(alarms, now))
                << c.zone << " tick " << tick << " at " << now;
        }
    }
}

TEST(NextAlarmTest, TheNightTheClocksGoForward)
{
    TzGuard tz("Europe/Berlin");
    // Saturday 23:00; at 02:00 the clocks go to 03:00. 02:30 does not exist and rings at 03:30,
    // three and a half hours on; 03:15, later on the clock face, comes first: 3:15 on.
    const TimePoint now = Local(2026, 3, 28, 23, 0, 0);
    CAlarmList alarms;
    for (int second : {2 * 3600 + 30 * 60, 3 * 3600 + 15 * 60}) {
        auto alarm = std::make_unique<CAlarm>(now);
        alarm->setTimeOnDate({2026, 3, 29}, second);
        alarms.add(std::move(alarm));
    }
    NextAlarmSearch search;
    EXPECT_EQ(search.Nearest(alarms, now), 3 * 3600 + 15 * 60);
    // An hour on the one at 03:15 is still next, 2:15 on; at its second it is left out.
    EXPECT_EQ(search.Nearest(alarms, now + 3600), 2 * 3600 + 15 * 60);
    EXPECT_EQ(search.Nearest(alarms, now + 3 * 3600 + 15 * 60), 15 * 60);
}

TEST(NextAlarmTest, AtItsVerySecondAnAlarmIsNoLongerAhead)
{
    TzGuard tz("Europe/Berlin");
    const TimePoint wednesday = Local(2026, 12, 16, 7, 30, 0);
    struct Case {
        unsigned days;
        std::optional<TimeSpan> atItsSecond;
    };
    // A one-shot alarm is left out; a weekday alarm is next on Thursday.
    for (Case c : {Case{0, std::nullopt}, Case{31, std::optional<TimeSpan>(kSecondsPerDay)}}) {
        CAlarmList alarms;
        auto alarm = std::make_unique<CAlarm>(wednesday);
        alarm->setTimeOnDate({2026, 12, 16}, 7 * 3600 + 30 * 60);
        alarm->SetWeekDays(static_cast<std::uint8_t>(c.days));
        alarms.add(std::move(alarm));
        NextAlarmSearch search;
        EXPECT_EQ(search.Nearest(alarms, wednesday - 60), 60) << c.days;
        EXPECT_EQ(search.Nearest(alarms, wednesday), c.atItsSecond) << c.days;
    }
}

} // namespace
