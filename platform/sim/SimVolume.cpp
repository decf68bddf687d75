#include "platform/sim/SimVolume.h"

#include <cstdio>

namespace quellor {

std::optional<std::uint32_t> SimVolume::waveOutVolume()
{
    if (!m_available)
        return std::nullopt;
    return m_word;
}

bool SimVolume::setWaveOutVolume(std::uint32_t volume)
{
    char line[32];
    std::snprintf(line, sizeof line, "volume 0x%08X", volume);
    m_recorder.record(line);
    if (!m_available)
        return false;
    m_word = volume;
    return true;
}

} // namespace quellor
