#pragma once

namespace quellor {

// The timers of one window, numbered by the window. Setting a timer that runs already restarts
// it with the new period; killing one that does not run does nothing. A running timer fires
// again and again at its period until it is killed.
class IWindowTimers {
public:
    virtual ~IWindowTimers() = default;

    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;
};

} // namespace quellor
