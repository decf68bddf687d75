#include "ui/framework/QtTimerDriver.h"

#include <algorithm>

namespace quellor {

void QtTimerDriver::DeleteLater::operator()(QTimer* timer) const
{
    timer->stop();
    timer->deleteLater();
}

QtTimerDriver::~QtTimerDriver()
{
    // No expiry can be running now, and there may be no event loop left to delete them later.
    for (auto& [key, timer] : m_timers)
        delete timer.release();
}

void QtTimerDriver::start(const void* owner, int id, int periodMs, Fire fire)
{
    stop(owner, id);
    Timer timer(new QTimer);
    timer->setInterval(std::max(1, periodMs));
    // Coarse timers may fire up to 5 % early; a window that wakes at the turn of a second
    // (the clock) would then show the old second once more.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, [fire = std::move(fire), id] { fire(id); });
    timer->start();
    m_timers.emplace(std::pair(owner, id), std::move(timer));
}

bool QtTimerDriver::stop(const void* owner, int id)
{
    return m_timers.erase({owner, id}) != 0;
}

bool QtTimerDriver::isRunning(const void* owner, int id) const
{
    return m_timers.count({owner, id}) != 0;
}

void QtTimerDriver::stopAll(const void* owner)
{
    std::erase_if(m_timers, [owner](const auto& entry) { return entry.first.first == owner; });
}

} // namespace quellor
