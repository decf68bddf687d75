/*
 * Keeps one off/on/blink state per LED. setCount can make count() fail, and setDevice then refuses
 * too. Each accepted setting is recorded.
 */
#include "platform/sim/SimLeds.h"

namespace quellor {

std::optional<int> SimLeds::count()
{
    // Counted even when the query fails.
    ++m_countQueries;
    if (m_countFails)
        return std::nullopt;
    return static_cast<int>(m_states.size());
}

bool SimLeds::setDevice(const LedSettings& settings)
{
    // With the default single LED, ledNum 1 or -1 is rejected.
    if (m_countFails || settings.ledNum < 0 || settings.ledNum >= static_cast<int>(m_states.size()))
        return false;
    m_states[static_cast<std::size_t>(settings.ledNum)] = settings.offOnBlink;
    // Any value other than 0 or 1 is recorded as blink.
    m_recorder.record("led " + std::to_string(settings.ledNum) + " " +
                      (settings.offOnBlink == 0   ? "off"
                       : settings.offOnBlink == 1 ? "on"
                                                  : "blink"));
    return true;
}

void SimLeds::setCount(std::optional<int> n)
{
    m_countFails = !n;
    // A negative count gives zero LEDs without failing; nullopt gives zero and failing.
    m_states.assign(n && *n > 0 ? static_cast<std::size_t>(*n) : 0, 0);
}

} // namespace quellor
