#pragma once

#include <cstdint>
#include <string>

namespace quellor {

// The instants a clock gives: from 1970-01-01 00:00:00 to 9999-12-31 23:59:59 UTC. The system
// clock cannot be set outside them, a simulated clock refuses any other, and the rest of the
// program handles every one of them.
inline constexpr std::int64_t kEarliestClockTime = 0;
inline constexpr std::int64_t kLatestClockTime = 253402300799;

// The device clock. It reports the true instant; turning that into local calendar fields is
// left to the caller, so that an hour that the clocks repeat in autumn never makes "now" jump
// back by an hour.
class IClock {
public:
    virtual ~IClock() = default;

    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t now() const = 0;
    // The same instant in milliseconds, for what must follow the turn of each second (the
    // clock on the screen). A clock without a finer count gives whole seconds.
    virtual std::int64_t nowMilliseconds() const { return now() * 1000; }

    // Milliseconds since some fixed moment, for seeding and for measuring short intervals.
    virtual std::uint32_t tickCount() const = 0;

    // Why the clock cannot be trusted, for the user (a simulated clock set to something that is
    // no time); empty when all is well. A start refuses to run on such a clock.
    virtual std::string problem() const { return {}; }
};

} // namespace quellor
