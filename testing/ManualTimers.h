#pragma once

#include "ringing/WindowTimers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace quellor::test {

// Window timers on a virtual clock. advance() moves the clock and fires every timer that falls
// due on the way, in time order (timers due at the same moment in the order they were set), each
// through `fire`, which may set and kill timers itself. Nothing waits for real.
class ManualTimers final : public IWindowTimers {
public:
    std::function<void(int)> fire;

    void SetTimer(int id, int periodMs) override
    {
        m_timers[id] = Timer{periodMs, m_now + periodMs, m_sequence++};
    }
    void KillTimer(int id) override { m_timers.erase(id); }

    bool running(int id) const { return m_timers.count(id) != 0; }
    std::optional<int> period(int id) const
    {
        auto it = m_timers.find(id);
        return it == m_timers.end() ? std::nullopt : std::optional<int>(it->second.period);
    }
    std::int64_t now() const { return m_now; }

    void advance(std::int64_t ms)
    {
        const std::int64_t end = m_now + ms;
        while (true) {
            auto next = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
                if (next == m_timers.end() || it->second.due < next->second.due ||
                    (it->second.due == next->second.due &&
                     it->second.sequence < next->second.sequence))
                    next = it;
            if (next == m_timers.end() || next->second.due > end)
                break;
            m_now = next->second.due;
            int id = next->first;
            next->second.due += std::max(next->second.period, 1);
            next->second.sequence = m_sequence++;
            if (fire)
                fire(id);
        }
        m_now = end;
    }

private:
    struct Timer {
        int period;
        std::int64_t due;
        std::uint64_t sequence;
    };
    std::map<int, Timer> m_timers;
    std::int64_t m_now = 0;
    std::uint64_t m_sequence = 0;
};

} // namespace quellor::test
