#pragma once

#include "core/TimeArithmetic.h"
#include "platform/api/Device.h"

#include <string>

namespace quellor {

class CAlarm;

// How late an alarm may still ring. A computer that was asleep or switched off at the alarm
// time has the scheduler start the alarm as soon as it is back, which may be hours later in an
// office or a train; such an alarm is told instead of rung.
inline constexpr TimeSpan kGracePeriod = 15 * kSecondsPerMinute;

// The latest instant not after now at which an alarm with this time of day and these week days
// (0: once) was due: the occurrence a start of the alarm at now stands for.
TimePoint LatestOccurrence(int secondsOfDay, unsigned weekDays, TimePoint now);

// Whether something due at `instant` is, at `now`, too late to ring.
inline bool IsPastGrace(TimePoint instant, TimePoint now)
{
    return now - instant > kGracePeriod;
}

// What a start of the alarm at now stands for, and whether it came too late.
struct DueCheck {
    TimePoint occurrence = 0;
    bool missed = false;
};
DueCheck CheckDue(const CAlarm& alarm, TimePoint now);

// The desktop notice of a missed alarm: its summary and its body, which holds the alarm's
// title and message and the date and time it was due, in the device's date and time pictures.
struct MissedAlarmText {
    std::string summary;
    std::string body;
};
MissedAlarmText MissedAlarmNotice(const CAlarm& alarm, TimePoint instant, const ILocale& locale,
                                  int languageOffset);

// Tells the user that the alarm did not ring at `instant`: a notice on the desktop that stays
// until it is dismissed (skipped where no notification service runs), and the instant kept
// with the alarm in the store for the status report. The alarm's own bookkeeping (deactivated
// or set for its next day) is the caller's, as after a ringing.
void TellMissedAlarm(IDevice& device, const CAlarm& alarm, TimePoint instant, int languageOffset);

} // namespace quellor
