#pragma once

#include <cstdint>

namespace quellor {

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
};

} // namespace quellor
