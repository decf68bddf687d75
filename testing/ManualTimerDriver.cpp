/*
 * Keeps timers keyed by owner and id on a virtual clock. advance repeatedly picks the earliest
 * timer due within the target, moves the clock to it, reschedules it and calls its handler, then
 * moves the clock the rest of the way. The handler runs from a copy of its callback, and the map
 * is scanned afresh on each pass, so handlers may start, stop or restart timers.
 */
#include "testing/ManualTimerDriver.h"

#include <algorithm>

namespace quellor {

void ManualTimerDriver::start(const void* owner, int id, int periodMs, Fire fire)
{
    // A period of zero or less becomes 1 ms, so each expiry lies after now and advance cannot fire
    // one timer forever at the same instant.
    int period = std::max(1, periodMs);
    // Restarting an id replaces its entry and gives it a new start order, so among timers due
    // together it now comes after those started before it.
    m_timers[{owner, id}] = Timer{period, m_now + period, m_started++, std::move(fire)};
}

bool ManualTimerDriver::stop(const void* owner, int id)
{
    return m_timers.erase({owner, id}) != 0;
}

bool ManualTimerDriver::isRunning(const void* owner, int id) const
{
    return m_timers.count({owner, id}) != 0;
}

void ManualTimerDriver::stopAll(const void* owner)
{
    std::erase_if(m_timers, [owner](const auto& entry) { return entry.first.first == owner; });
}

void ManualTimerDriver::advance(std::int64_t ms)
{
    const std::int64_t target = m_now + std::max<std::int64_t>(0, ms);
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due > target)
                continue;
            if (next == m_timers.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == m_timers.end())
            break;
        // A nested advance may already have moved past this timer's due time.
        moveTo(next->second.due);
        // Rescheduled before the call so that a stop or restart inside the handler wins.
        next->second.due = m_now + next->second.period;
        int id = next->first.second;
        Fire fire = next->second.fire; // the handler may stop or restart the timer
        fire(id);
    }
    moveTo(target);
}

void ManualTimerDriver::moveTo(std::int64_t when)
{
    if (when <= m_now)
        return;
    const std::int64_t passed = when - m_now;
    m_now = when;
    if (m_onTimePassed)
        m_onTimePassed(passed);
}

bool ManualTimerDriver::fire(const void* owner, int id)
{
    auto it = m_timers.find({owner, id});
    if (it == m_timers.end())
        return false;
    it->second.due = m_now + it->second.period;
    Fire fire = it->second.fire;
    fire(id);
    return true;
}

std::optional<int> ManualTimerDriver::period(const void* owner, int id) const
{
    auto it = m_timers.find({owner, id});
    if (it == m_timers.end())
        return std::nullopt;
    return it->second.period;
}

} // namespace quellor
