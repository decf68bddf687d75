/*
 * Runs window timers on QTimers: each id gets one QTimer, created on its first SetTimer and kept
 * afterwards, whose timeouts report that id through fire.
 */
#pragma once

#include "ringing/WindowTimers.h"

#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace quellor::test {

// Window timers on real QTimers, for the tests and benchmarks that play real sound.
class QtWindowTimers final : public IWindowTimers {
public:
    std::function<void(int)> fire;

    void SetTimer(int id, int periodMs) override
    {
        std::unique_ptr<QTimer>& timer = m_timers[id];
        // Connect only once per id; a repeated SetTimer restarts the same QTimer with the new
        // period instead of adding another.
        if (!timer) {
            timer = std::make_unique<QTimer>();
            QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
                if (fire)
                    fire(id);
            });
        }
        timer->start(periodMs);
    }
    void KillTimer(int id) override
    {
        auto it = m_timers.find(id);
        if (it != m_timers.end())
            it->second->stop();
    }

private:
    std::map<int, std::unique_ptr<QTimer>> m_timers;
};

} // namespace quellor::test
