/*
 * Reads the wall clock as seconds and milliseconds since 1970 UTC, and the monotonic clock as a
 * millisecond tick count.
 */
#include "platform/common/LinuxClock.h"

#include <chrono>

namespace quellor {

std::int64_t LinuxClock::now() const
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t LinuxClock::nowMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint32_t LinuxClock::tickCount() const
{
    using namespace std::chrono;
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace quellor
