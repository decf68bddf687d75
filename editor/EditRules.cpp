/*
 * Window-free helpers behind the alarm editor: remaining-time conversions, clamped reading of
 * number fields, playlist text and list button states.
 */
#include "editor/EditRules.h"

#include <limits>

namespace quellor {

TimeSpan RemainingWithinDay(TimePoint alarmTime, TimePoint now)
{
    // C++ % truncates toward zero, so an alarm 100 s in the past gives -100, which the next line
    // lifts to 86300.
    TimeSpan d = (alarmTime - now) % kSecondsPerDay;
    return d < 0 ? d + kSecondsPerDay : d;
}

TimePoint TimeAfter(TimePoint now, int hours, int minutes, int seconds)
{
    // Each int is multiplied by a 64-bit constant, so the sum is computed in 64 bits.
    return now + hours * kSecondsPerHour + minutes * kSecondsPerMinute + seconds;
}

int ReadLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Digits are capped at INT_MAX + 1 so that a negative overflow lands exactly on INT_MIN:
    // "-99999999999" caps at 2147483648 and negates to -2147483648.
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        value = -value;
    // Only a positive value can still exceed int here, and it is at most one above the maximum.
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

bool SnoozeNeedsRaising(std::string_view text)
{
    return ReadLeadingInt(text) < kMinimumSnooze;
}

std::string PlaylistDisplayForm(const std::string& path, bool fullPath)
{
    if (fullPath)
        return path;
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ListButtons ListButtonStates(int selected, int count)
{
    ListButtons buttons;
    if (selected < 0 || selected >= count)
        return buttons;
    buttons.remove = true;
    buttons.up = selected != 0;
    buttons.down = selected != count - 1;
    return buttons;
}

} // namespace quellor
