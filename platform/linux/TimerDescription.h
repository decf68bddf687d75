#pragma once

#include "platform/api/Notifications.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quellor::systemd {

// How one of this program's timers starts its service: at a calendar instant, or after an
// elapsed time, for an instant too close for a calendar timer (the manager drops a calendar
// timer whose only instant is not after its own now, without starting anything).
enum class TimerKind { Calendar, ElapsedTime };

// The description of the timer that carries `trigger`, whose instant is `instant`. It names all
// that the timer does (when, and which command line it runs), so that a listing of units tells
// the trigger from the unit's row alone:
//   Quellor alarm at 2026-12-16 06:30:00 UTC: /usr/bin/quellor 3456031
//   Quellor alarm at 2026-12-16 06:30:00 UTC, set by elapsed time: /usr/bin/quellor 3456031
//   Quellor on a change of the system time: /usr/bin/quellor reinit
// The path and the argument are escaped as ^HH where a byte is not printable ASCII, a blank,
// '^', '%' or '\': the manager keeps the text as it is, and its unit files, where transient units
// are written, strip blanks at the end and treat '%' and '\' specially.
QString TimerDescription(const NotificationTrigger& trigger, std::int64_t instant, TimerKind kind);

struct DescribedTimer {
    NotificationTrigger trigger; // start, end and startInstant filled for a time trigger
    TimerKind kind = TimerKind::Calendar;
};
// The timer a text of TimerDescription describes; nothing for any other text.
std::optional<DescribedTimer> ParseTimerDescription(const QString& text);

// The instant of a time trigger, seconds since 1970 UTC: its start instant, or its local start
// time where the caller did not give the instant; nothing when neither names a time.
std::optional<std::int64_t> TriggerInstant(const NotificationTrigger& trigger);

// "2026-12-16 06:30:00 UTC": the exact instant, with no ambiguity in the hour the clocks repeat
// and no dependence on the manager's idea of the time zone.
QString CalendarText(std::int64_t instant);
// The instant of a text of CalendarText, or of a local "YYYY-MM-DD HH:MM:SS"; 0 for any other.
std::int64_t ParseCalendar(const QString& text);
SystemTime LocalSystemTime(std::int64_t instant);

} // namespace quellor::systemd
