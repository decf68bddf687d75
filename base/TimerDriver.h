#pragma once

#include <functional>

namespace quellor {

// Runs timers for their owners: the windows, and what a window drives with its own timers (the
// playback cycle). Each owner numbers its timers; a timer fires again and again at its period
// until it is stopped, and every expiry calls the function it was started with, with its number.
// The program runs real timers (QtTimerDriver); tests run them on a virtual clock
// (ManualTimerDriver) and never wait.
class ITimerDriver {
public:
    using Fire = std::function<void(int id)>;

    virtual ~ITimerDriver() = default;

    // Starts the owner's timer `id`, or starts it again with the new period when it runs.
    virtual void start(const void* owner, int id, int periodMs, Fire fire) = 0;
    // Stops it; false when it was not running, which is harmless.
    virtual bool stop(const void* owner, int id) = 0;
    virtual bool isRunning(const void* owner, int id) const = 0;
    virtual void stopAll(const void* owner) = 0;
};

} // namespace quellor
