#include "core/MissedAlarm.h"

#include "core/Alarm.h"
#include "core/DateFormatter.h"
#include "core/Localization.h"
#include "core/Occurrence.h"
#include "core/Storage.h"
#include "resources/StringIds.h"

#include <stdexcept>

namespace quellor {

TimePoint LatestOccurrence(int secondsOfDay, unsigned weekDays, TimePoint now)
{
    const LocalTime local = BreakDownLocal(now);
    const CivilDate today{local.year, local.month, local.day};
    // Today or yesterday for a one-shot alarm; for a repeating one, its last day within the
    // past week, today counted when its time has come.
    for (int back = 0; back <= kDaysPerWeek; ++back) {
        const int dayOfWeek =
            ((local.dayOfWeek - back) % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek;
        if (weekDays != 0 && !(weekDays & (1u << WeekDayIndex(dayOfWeek))))
            continue;
        const TimePoint instant = TimeOnDate(AddDays(today, -back), secondsOfDay);
        if (instant <= now)
            return instant;
    }
    // Not reached: a week back, every day of the mask has come and gone.
    return TimeOnDate(AddDays(today, -kDaysPerWeek), secondsOfDay);
}

DueCheck CheckDue(const CAlarm& alarm, TimePoint now)
{
    DueCheck check;
    try {
        check.occurrence = LatestOccurrence(alarm.GetSecondsOfDay(), alarm.GetWeekDays(), now);
    } catch (const std::exception&) {
        // A time the runtime cannot break down: the alarm rings rather than be lost.
        check.occurrence = now;
    }
    check.missed = IsPastGrace(check.occurrence, now);
    return check;
}

MissedAlarmText MissedAlarmNotice(const CAlarm& alarm, TimePoint instant, const ILocale& locale,
                                  int languageOffset)
{
    std::string due;
    try {
        const LocalTime t = BreakDownLocal(instant);
        CDateFormatter formatter(locale);
        formatter.SetDate(OleDate::fromFields(t.year, t.month, t.day, t.hour, t.minute, t.second));
        due = formatter.Format(locale.shortDateFormat() + " " + locale.timeFormat());
    } catch (const std::exception&) {
        due.clear(); // a time the runtime cannot break down is left out
    }
    std::string when = LoadLocalizedString(IDS_MISSED_ALARM_TEXT, languageOffset);
    if (const std::size_t at = when.find("%s"); at != std::string::npos)
        when.replace(at, 2, due);

    MissedAlarmText text;
    text.summary = LoadLocalizedString(IDS_MISSED_ALARM, languageOffset);
    for (const std::string& line : {alarm.GetTitle(), alarm.GetMessageText()}) {
        if (!line.empty())
            text.body += line + "\n";
    }
    text.body += when;
    return text;
}

void TellMissedAlarm(IDevice& device, const CAlarm& alarm, TimePoint instant, int languageOffset)
{
    const MissedAlarmText text = MissedAlarmNotice(alarm, instant, device.locale(), languageOffset);
    device.desktopNotices().tell(text.summary, text.body);
    // A store that cannot be written must not keep the user from being told.
    CStorage(device.registry(), device.clock()).WriteMissed(alarm, instant);
}

} // namespace quellor
