/*
 * Turns alarm key names into a time of day and a week-day mask, and computes the next instant at
 * which such an alarm rings. ParseKeyName reads a name leniently, like a text-to-integer call.
 * ParseAlarmKeyName additionally demands that the name is the exact decimal text of its number.
 * NextOccurrence picks a calendar day ahead and builds both the instant and the scheduler's
 * broken-down start from it through TimeOnDate.
 */
#include "core/Occurrence.h"

#include "base/KeyName.h"

#include <cctype>
#include <limits>
#include <string>

namespace quellor {

std::optional<KeyNameParts> ParseKeyName(std::string_view name)
{
    std::size_t i = 0;
    while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i])))
        ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-'))
        negative = name[i++] == '-';
    std::int64_t number = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        number = number * 10 + (name[i] - '0');
        // Checked after each digit, so a long digit string stops at the first prefix that
        // IsKeyNumber rejects.
        if (!IsKeyNumber(number))
            return std::nullopt;
    }
    // "-0" reads as 0, while any other negative number is refused.
    if (negative && number != 0)
        return std::nullopt;
    KeyNameParts parts;
    parts.number = number;
    // For example, 3456031 is 27000 × 128 + 31, which gives 07:30:00 with mask 31.
    parts.secondsOfDay = static_cast<int>(number >> 7);
    parts.weekDays = static_cast<unsigned>(number & 127);
    return parts;
}

std::optional<KeyNameParts> ParseAlarmKeyName(std::string_view name)
{
    auto parts = ParseKeyName(name);
    // Formatting the number back refuses "007", "+5", " 5" and "abc", the last of which reads as
    // 0.
    if (!parts || std::to_string(parts->number) != name)
        return std::nullopt;
    return parts;
}

TimePoint TimeOnDate(const CivilDate& date, int secondsOfDay)
{
    return MakeTimePoint(date.year, date.month, date.day, secondsOfDay / 3600,
                         (secondsOfDay % 3600) / 60, secondsOfDay % 60);
}

Occurrence NextOccurrence(int secondsOfDay, unsigned weekDays, TimePoint now, OccurrenceRule rule)
{
    const LocalTime local = BreakDownLocal(now);
    const CivilDate today{local.year, local.month, local.day};
    const TimePoint candidate = TimeOnDate(today, secondsOfDay);

    int daysAhead;
    if (weekDays == 0) {
        // A one-shot alarm at the very second of now still rings today, by either rule.
        daysAhead = candidate < now ? 1 : 0;
    } else {
        const int w = WeekDayIndex(local.dayOfWeek);
        const bool laterToday =
            rule == OccurrenceRule::Display ? candidate > now : candidate >= now;
        if (laterToday && (weekDays & (1u << w))) {
            daysAhead = 0;
        } else {
            daysAhead = 7;
            // When only today's bit is set and its time has gone, k reaches 7: the same week day
            // one week later.
            for (int k = 1; k <= 7; ++k) {
                if (weekDays & (1u << ((w + k) % 7))) {
                    daysAhead = k;
                    break;
                }
            }
        }
    }

    const CivilDate date = AddDays(today, daysAhead);
    Occurrence result;
    result.daysAhead = daysAhead;
    // For today the candidate already computed is reused.
    result.when = daysAhead == 0 ? candidate : TimeOnDate(date, secondsOfDay);
    result.start = ToSystemTime(local);
    result.start.dayOfWeek = static_cast<std::uint16_t>(local.dayOfWeek);
    result.start.year = static_cast<std::uint16_t>(date.year);
    result.start.month = static_cast<std::uint16_t>(date.month);
    result.start.day = static_cast<std::uint16_t>(date.day);
    result.start.hour = static_cast<std::uint16_t>(secondsOfDay / 3600);
    result.start.minute = static_cast<std::uint16_t>((secondsOfDay % 3600) / 60);
    result.start.second = static_cast<std::uint16_t>(secondsOfDay % 60);
    return result;
}

} // namespace quellor
