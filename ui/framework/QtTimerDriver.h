#pragma once

#include "base/TimerDriver.h"

#include <QTimer>

#include <map>
#include <memory>
#include <utility>

namespace quellor {

// Real timers on Qt's event loop. They go on firing while another window runs its own modal
// loop on top, as the windows expect.
class QtTimerDriver final : public ITimerDriver {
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
    // A timer may be stopped from its own expiry, so a stopped one is deleted only once control
    // is back in the event loop.
    struct DeleteLater {
        void operator()(QTimer* timer) const;
    };
    using Timer = std::unique_ptr<QTimer, DeleteLater>;

    std::map<std::pair<const void*, int>, Timer> m_timers;
};

} // namespace quellor
