/*
 * Returns the smallest nonzero time until an activated alarm rings, caching each ringing moment by
 * time of day and week days so most calls only subtract.
 */
#include "ui/main/NextAlarm.h"

#include "core/AlarmList.h"

#include <stdexcept>

namespace quellor {

std::optional<TimeSpan> NextAlarmSearch::Nearest(const CAlarmList& alarms, TimePoint now)
{
    std::optional<TimeSpan> best;
    for (std::size_t i = 0; i < alarms.count(); ++i) {
        CAlarm* alarm = alarms.at(i);
        if (!alarm->IsActivated())
            continue;
        const std::pair key{alarm->GetSecondsOfDay(), static_cast<unsigned>(alarm->GetWeekDays())};
        auto it = m_moments.find(key);
        // Reuse holds from the moment it was found until it rings; with no week days it also holds
        // at that second itself.
        const bool valid = it != m_moments.end() && it->second.found <= now &&
                           (it->second.oneShot ? now <= it->second.rings : now < it->second.rings);
        if (!valid) {
            TimeSpan remaining = 0;
            try {
                remaining = alarm->GetRemainingTime(now);
            } catch (const std::exception&) {
                continue; // a time the runtime library cannot break down never rings
            }
            // No week days marks a one-shot alarm.
            it = m_moments.insert_or_assign(key, Moment{now, now + remaining, key.second == 0})
                     .first;
        }
        const TimeSpan remaining = it->second.rings - now;
        // At the very second it rings an alarm is no longer ahead.
        if (remaining != 0 && (!best || remaining < *best))
            best = remaining;
    }
    return best;
}

} // namespace quellor
