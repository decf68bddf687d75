#include "ui/framework/QtTimerDriver.h"

#include <QTimer>

#include <algorithm>

namespace quellor {

QtTimerDriver::~QtTimerDriver()
{
    for (auto& [key, timer] : m_timers)
        delete timer;
}

void QtTimerDriver::start(const void* owner, int id, int periodMs, Fire fire)
{
    stop(owner, id);
    auto* timer = new QTimer;
    timer->setInterval(std::max(1, periodMs));
    QObject::connect(timer, &QTimer::timeout, [fire = std::move(fire), id] { fire(id); });
    m_timers[{owner, id}] = timer;
    timer->start();
}

bool QtTimerDriver::stop(const void* owner, int id)
{
    auto it = m_timers.find({owner, id});
    if (it == m_timers.end())
        return false;
    // The timer may be stopped from its own expiry; it is deleted once that has returned.
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
    return true;
}

bool QtTimerDriver::isRunning(const void* owner, int id) const
{
    return m_timers.count({owner, id}) != 0;
}

void QtTimerDriver::stopAll(const void* owner)
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.first == owner) {
            it->second->stop();
            it->second->deleteLater();
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace quellor
