#pragma once

#include "core/TimeArithmetic.h"

#include <string>
#include <string_view>

namespace quellor {

// The alarm editor's rules that need no window.

// Remaining-time mode shows the time left until the alarm as a time of day: the difference
// brought into 0 to 86399 seconds by whole days, so it is at most 23:59:59 and a time more than
// a day away in either direction shows the same as the same time of day within the next day.
TimeSpan RemainingWithinDay(TimePoint alarmTime, TimePoint now);

// Back from Remaining-time mode: the time point that lies the shown hours, minutes and seconds
// after now.
TimePoint TimeAfter(TimePoint now, int hours, int minutes, int seconds);

// A number field's text read as a decimal integer as the runtime library's reading does:
// leading white space, an optional sign, then the digits up to the first other character; no
// digits give 0. A number beyond the range of int is cut to the nearest end of it.
int ReadLeadingInt(std::string_view text);

// The snooze field after it lost the focus: below 10 seconds it shows 10.
inline constexpr int kMinimumSnooze = 10;
inline constexpr int kMaximumFieldValue = 32767;
bool SnoozeNeedsRaising(std::string_view text);

// How a playlist entry is shown: the full path, or only the part after the last "/" (the whole
// text when it has none).
std::string PlaylistDisplayForm(const std::string& path, bool fullPath);

// Which of the list buttons may be used with entry `selected` of `count` selected (-1 for none).
struct ListButtons {
    bool remove = false;
    bool up = false;
    bool down = false;
    bool operator==(const ListButtons&) const = default;
};
ListButtons ListButtonStates(int selected, int count);

} // namespace quellor
