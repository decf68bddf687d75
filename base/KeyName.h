#pragma once

#include <cstdint>

namespace quellor {

// An alarm's key number is its seconds of the day × 128 + its week-day mask, so the largest
// there is stands for 23:59:59 on every day. A number outside this range names no alarm.
inline constexpr std::int64_t kLargestKeyNumber = 86399 * 128 + 127;

constexpr bool IsKeyNumber(std::int64_t number)
{
    return number >= 0 && number <= kLargestKeyNumber;
}

} // namespace quellor
