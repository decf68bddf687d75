#pragma once

#include "base/TimerDriver.h"

#include <utility>

namespace quellor {

// The timers of one window as the window sees them: SetTimer starts a timer by its number (or
// restarts a running one with the new period), KillTimer stops it, and every expiry reaches the
// window's one timer handler with the number. A window hands these to what it drives with its
// timers, so that their expiries arrive among its own. The timers stop when this goes.
class WindowTimers {
public:
    WindowTimers(ITimerDriver& driver, const void* owner, ITimerDriver::Fire fire)
        : m_driver(driver), m_owner(owner), m_fire(std::move(fire))
    {}
    ~WindowTimers() { m_driver.stopAll(m_owner); }
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    void SetTimer(int id, int periodMs)
    {
        m_driver.start(m_owner, id, periodMs, [this](int timer) {
            if (m_fire)
                m_fire(timer);
        });
    }
    // False when the timer was not running.
    bool KillTimer(int id) { return m_driver.stop(m_owner, id); }
    bool IsTimerRunning(int id) const { return m_driver.isRunning(m_owner, id); }
    void KillAllTimers() { m_driver.stopAll(m_owner); }

    // Where the expiries go from now on, running timers included.
    void setHandler(ITimerDriver::Fire fire) { m_fire = std::move(fire); }

    ITimerDriver& driver() const { return m_driver; }
    const void* owner() const { return m_owner; }

private:
    ITimerDriver& m_driver;
    const void* m_owner;
    ITimerDriver::Fire m_fire;
};

} // namespace quellor
