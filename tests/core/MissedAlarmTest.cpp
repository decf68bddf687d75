// Which occurrence a start of an alarm stands for, when it is too late to ring, and how a
// missed alarm is told and kept.

#include "core/MissedAlarm.h"
#include "core/Alarm.h"
#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace quellor;
using quellor::test::Local;
using quellor::test::TzGuard;

namespace {

// 31 sets the five low bits, Monday to Friday; 64, used below for Sunday only, is the seventh bit.
constexpr unsigned kMondayToFriday = 31;

int Sod(int h, int m, int s = 0)
{
    // Seconds since local midnight; for example, Sod(7, 30) is 27000.
    return h * 3600 + m * 60 + s;
}

} // namespace

TEST(MissedAlarm, TheLatestOccurrenceAndWhetherItIsTooLate)
{
    TzGuard tz("Europe/Berlin");
    // Each row gives a time of day, a weekday mask (0 for a one-shot alarm) and now. It expects
    // the occurrence that now stands for and whether it is past its 15-minute grace: 07:45 is
    // still on time, while 07:45:01 is missed.
    struct Case {
        const char* name;
        int secondsOfDay;
        unsigned weekDays;
        TimePoint now;
        TimePoint occurrence;
        bool missed;
    } cases[] = {
        // Wednesday 16 December 2026, a one-shot alarm at 07:30.
        {"at its second", Sod(7, 30), 0, Local(2026, 12, 16, 7, 30), Local(2026, 12, 16, 7, 30),
         false},
        {"30 s late", Sod(7, 30), 0, Local(2026, 12, 16, 7, 30, 30), Local(2026, 12, 16, 7, 30),
         false},
        {"14 min late", Sod(7, 30), 0, Local(2026, 12, 16, 7, 44), Local(2026, 12, 16, 7, 30),
         false},
        {"the whole grace period", Sod(7, 30), 0, Local(2026, 12, 16, 7, 45),
         Local(2026, 12, 16, 7, 30), false},
        {"a second more", Sod(7, 30), 0, Local(2026, 12, 16, 7, 45, 1), Local(2026, 12, 16, 7, 30),
         true},
        {"2 h late", Sod(7, 30), 0, Local(2026, 12, 16, 9, 30), Local(2026, 12, 16, 7, 30), true},
        {"before its time today: yesterday's", Sod(7, 30), 0, Local(2026, 12, 16, 7, 29),
         Local(2026, 12, 15, 7, 30), true},
        {"across midnight", Sod(23, 59), 0, Local(2026, 12, 17, 0, 5), Local(2026, 12, 16, 23, 59),
         false},
        // Monday to Friday at 07:30: Saturday and Monday before 07:30 stand for Friday's.
        {"week day, on time", Sod(7, 30), kMondayToFriday, Local(2026, 12, 21, 7, 31),
         Local(2026, 12, 21, 7, 30), false},
        {"Saturday", Sod(7, 30), kMondayToFriday, Local(2026, 12, 19, 10, 0),
         Local(2026, 12, 18, 7, 30), true},
        {"Monday early", Sod(7, 30), kMondayToFriday, Local(2026, 12, 21, 7, 0),
         Local(2026, 12, 18, 7, 30), true},
        {"Sunday only, a week back", Sod(9, 0), 64, Local(2026, 12, 20, 8, 0),
         Local(2026, 12, 13, 9, 0), true},
        // 02:30 does not exist on 29 March 2026; the alarm was due at 03:30.
        {"a skipped time", Sod(2, 30), 0, Local(2026, 3, 29, 3, 31), Local(2026, 3, 29, 3, 30),
         false},
    };
    for (const Case& c : cases) {
        // The same answer is required twice: from LatestOccurrence directly, and through CheckDue
        // on a CAlarm set up with the same time and mask.
        EXPECT_EQ(LatestOccurrence(c.secondsOfDay, c.weekDays, c.now), c.occurrence) << c.name;
        CAlarm alarm(c.now);
        // The date is 16 December in every row, even for rows in March or on the 21st, so the
        // expected occurrence depends only on now, the time of day and the mask.
        alarm.setTimeOnDate({2026, 12, 16}, c.secondsOfDay);
        alarm.SetWeekDays(static_cast<std::uint8_t>(c.weekDays));
        const DueCheck due = CheckDue(alarm, c.now);
        EXPECT_EQ(due.occurrence, c.occurrence) << c.name;
        EXPECT_EQ(due.missed, c.missed) << c.name;
    }
}

TEST(MissedAlarm, TheNoticeNamesTitleMessageAndDueTimeInTheLanguage)
{
    TzGuard tz("Europe/Berlin");
    SimDevice device;
    CAlarm alarm(0);
    alarm.SetTitle("Work");
    alarm.SetMessageText("The early train leaves at 8:05.");
    const TimePoint due = Local(2026, 12, 18, 7, 30);

    // The last argument picks the language of the texts: 0 gives the English ones, and 1000 the
    // German ones below.
    MissedAlarmText text = MissedAlarmNotice(alarm, due, device.locale(), 0);
    EXPECT_EQ(text.summary, "Missed alarm");
    // The body has the title, then the message, then the due time written in the locale's date and
    // time format.
    EXPECT_EQ(text.body, "Work\nThe early train leaves at 8:05.\nDue 12/18/2026 7:30:00 AM. It "
                         "did not ring: the computer was asleep or switched off.");

    // The date and time format comes from the locale and the wording from the language argument,
    // so both are switched. With an empty message, the body has no message line.
    device.simLocale().data() = SimLocale::german();
    alarm.SetMessageText("");
    text = MissedAlarmNotice(alarm, due, device.locale(), 1000);
    EXPECT_EQ(text.summary, "Verpasster Alarm");
    EXPECT_EQ(text.body, "Work\nFällig 18.12.2026 07:30:00. Er hat nicht geklingelt: Der Computer "
                         "war im Ruhezustand oder ausgeschaltet.");
}

TEST(MissedAlarm, TellingShowsTheNoticeAndKeepsTheInstantWithTheAlarm)
{
    TzGuard tz("Europe/Berlin");
    // Runs once with a notification service and once without.
    for (const bool service : {true, false}) {
        SimDevice device;
        device.simNotices().setAvailable(service);
        CStorage storage(device.registry(), device.clock());
        CAlarm alarm(0);
        alarm.setTimeOnDate({2026, 12, 16}, Sod(7, 30));
        storage.SaveAlarm(alarm);
        const TimePoint due = Local(2026, 12, 16, 7, 30);

        // Only the number of notices shown depends on the service; the due instant is stored in
        // both runs.
        TellMissedAlarm(device, alarm, due, 0);
        EXPECT_EQ(device.simNotices().told().size(), service ? 1u : 0u);
        // Kept where the status report finds it, also without a notification service.
        EXPECT_EQ(storage.ReadMissed(alarm.GetKeyName()), due);
        // A stored value that is not an instant reads back as nothing, and so does a key name
        // under which no alarm was saved.
        storage.WriteAlarmString(alarm.GetKeyName(), kAlarmValueMissed, "soon");
        EXPECT_EQ(storage.ReadMissed(alarm.GetKeyName()), std::nullopt);
        EXPECT_EQ(storage.ReadMissed("128"), std::nullopt);
    }
}
