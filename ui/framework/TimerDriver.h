#pragma once

#include <functional>

namespace quellor {

// Runs the windows' timers. Each window numbers its own timers from 1; a timer fires again and
// again at its period until it is stopped, and every expiry reaches its window as a timer
// message with the timer's number. The program uses real timers (QtTimerDriver); tests use a
// ManualTimerDriver and let virtual time pass.
class TimerDriver {
public:
    using Fire = std::function<void(int id)>;

    virtual ~TimerDriver() = default;

    // Starts the owner's timer `id`, or starts it again with the new period when it runs.
    virtual void start(const void* owner, int id, int periodMs, Fire fire) = 0;
    // Stops it; false when it was not running, which is harmless.
    virtual bool stop(const void* owner, int id) = 0;
    virtual bool isRunning(const void* owner, int id) const = 0;
    virtual void stopAll(const void* owner) = 0;
};

} // namespace quellor
