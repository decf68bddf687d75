#pragma once

#include "core/Alarm.h"
#include "core/TimeArithmetic.h"

#include <memory>
#include <optional>

namespace quellor {

class CQuellorApp;

// A stored alarm whose start came too late to ring, and the occurrence it stood for.
struct LateAlarm {
    std::unique_ptr<CAlarm> alarm;
    TimePoint occurrence = 0;
};

// The stored alarm with this key number, when a start of it now comes more than the grace
// period after the occurrence it stands for (the computer was asleep or off at the alarm time).
// Nothing when it is on time or no stored alarm has the key.
std::optional<LateAlarm> FindLateAlarm(CQuellorApp& app, int keyNumber);

// What follows an alarm that came too late to ring: the user is told (the desktop notice, the
// instant kept in the store, a line on the program's output) and the alarm is deactivated or
// set for its next day, as after ringing.
void EndLateAlarm(CQuellorApp& app, CAlarm& alarm, TimePoint occurrence);

} // namespace quellor
