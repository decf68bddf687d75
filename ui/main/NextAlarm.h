#pragma once

#include "core/TimeArithmetic.h"

#include <map>
#include <optional>
#include <utility>

namespace quellor {

class CAlarmList;

// Finds the smallest remaining time (CAlarm::GetRemainingTime) over a list's activated alarms,
// leaving out an alarm whose remaining time is exactly 0; nothing when there is none.
//
// The main window asks every second. The next ringing moment of an alarm depends only on its
// time of day, its week days and now, and stays the same until now reaches it, so it is worked
// out once and kept for every alarm with that time and those days: a second's search is then a
// subtraction per alarm, where asking each alarm takes some twenty conversions of local time.
// A moment is worked out again once now has reached it, or when now lies before the moment it
// was worked out at (the clock was set back).
class NextAlarmSearch {
public:
    std::optional<TimeSpan> Nearest(const CAlarmList& alarms, TimePoint now);
    // Forgets every moment, for when the time zone or the clock changed.
    void Forget() { m_moments.clear(); }

private:
    struct Moment {
        TimePoint found; // the now it was worked out at
        TimePoint rings; // the next ringing moment from then on
        bool oneShot;    // a one-shot alarm shows 0 at its very second; a weekly one moves on
    };
    std::map<std::pair<int, unsigned>, Moment> m_moments;
};

} // namespace quellor
