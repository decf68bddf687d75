#pragma once

#include "ui/framework/TimerDriver.h"

#include <map>
#include <utility>

class QTimer;

namespace quellor {

// Real timers on Qt's event loop. They go on firing while another window runs its own modal
// loop on top, as the windows expect.
class QtTimerDriver final : public TimerDriver {
public:
    QtTimerDriver() = default;
    ~QtTimerDriver() override;
    QtTimerDriver(const QtTimerDriver&) = delete;
    QtTimerDriver& operator=(const QtTimerDriver&) = delete;

    void start(const void* owner, int id, int periodMs, Fire fire) override;
    bool stop(const void* owner, int id) override;
    bool isRunning(const void* owner, int id) const override;
    void stopAll(const void* owner) override;

private:
    std::map<std::pair<const void*, int>, QTimer*> m_timers;
};

} // namespace quellor
