#pragma once

#include "core/TimeArithmetic.h"

#include <optional>
#include <string_view>

namespace quellor {

// What a key name says: seconds of the day × 128 + week-day mask.
struct KeyNameParts {
    std::int64_t number = 0;
    int secondsOfDay = 0;
    unsigned weekDays = 0;
};

// Parses a key name the way the runtime library's text-to-integer call does: leading blanks, an
// optional sign and the digits that follow; a name that is not a number reads as 0. Nothing is
// returned for a number that names no time of day (negative, or 24:00:00 and later), which this
// program never writes and cannot ring.
std::optional<KeyNameParts> ParseKeyName(std::string_view name);

// The parts of a key name that is exactly what an alarm with those parts is called ("0",
// "3456031"). Nothing for any other name ("..", "007", "abc"): it would load as a record of
// another name, which could neither be saved over that key nor delete it.
std::optional<KeyNameParts> ParseAlarmKeyName(std::string_view name);

// How a candidate at the very second of now counts. The main window's display rule wants a
// week-day alarm strictly later than now to ring today; the scheduler also accepts equal.
enum class OccurrenceRule { Display, Scheduling };

struct Occurrence {
    // The broken-down start time as handed to the scheduler: now's fields with the time of day
    // (and, on a later day, the date) replaced.
    SystemTime start;
    // The instant the alarm rings.
    TimePoint when = 0;
    // 0 today, 1 tomorrow, up to 7.
    int daysAhead = 0;
};

// The next moment at which an alarm with this time of day and these week days rings, seen from
// now. Days ahead are counted on the calendar, so days of 23 or 25 hours neither skip a date nor
// repeat one.
Occurrence NextOccurrence(int secondsOfDay, unsigned weekDays, TimePoint now, OccurrenceRule rule);

// The instant at a time of day on a date.
TimePoint TimeOnDate(const CivilDate& date, int secondsOfDay);

} // namespace quellor
