#pragma once

#include "base/TimerDriver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace quellor {

// Timers on a virtual clock that only moves when a test lets time pass. Nothing waits: letting
// five seconds pass fires every timer that falls due within them, in order, at once.
class ManualTimerDriver final : public ITimerDriver {
public:
    void start(const void* owner, int id, int periodMs, Fire fire) override;
    bool stop(const void* owner, int id) override;
    bool isRunning(const void* owner, int id) const override;
    void stopAll(const void* owner) override;

    // Virtual milliseconds since the driver was made.
    std::int64_t now() const { return m_now; }

    // Lets `ms` pass. Every timer that falls due meanwhile fires, in order of its due time, and
    // timers due at the same moment in the order they were started. A handler may start and stop
    // timers, and may itself let time pass (a nested modal run does); each timer follows its
    // state at the moment it would fire.
    void advance(std::int64_t ms);

    // Called with the milliseconds that pass whenever virtual time moves on, before the timers
    // due then fire: a test lets a simulated clock keep pace with the timers.
    void setOnTimePassed(std::function<void(std::int64_t ms)> onTimePassed)
    {
        m_onTimePassed = std::move(onTimePassed);
    }

    // Fires the owner's running timer at once, as if it had fallen due; its next expiry is one
    // period from now. False when it is not running.
    bool fire(const void* owner, int id);

    // The period of the owner's running timer.
    std::optional<int> period(const void* owner, int id) const;
    int runningCount() const { return static_cast<int>(m_timers.size()); }

private:
    struct Timer {
        int period;
        std::int64_t due;
        std::uint64_t order;
        Fire fire;
    };

    void moveTo(std::int64_t when);

    std::int64_t m_now = 0;
    std::function<void(std::int64_t)> m_onTimePassed;
    std::uint64_t m_started = 0;
    std::map<std::pair<const void*, int>, Timer> m_timers;
};

} // namespace quellor
