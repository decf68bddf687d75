/*
 * Holds the device's volume word and mute flag, kept as one line in a file when a path is set.
 * Every getter and setter reloads from the file first, so separate processes share one state, and
 * every setter rewrites the whole file. The waveOut and mute methods record each request, and
 * report nothing or fail while the volume is unavailable.
 */
#include "platform/sim/SimVolume.h"

#include <cstdio>
#include <fstream>

namespace quellor {

void SimVolume::load() const
{
    if (m_file.empty())
        return;
    std::ifstream in(m_file);
    std::string word;
    int muted = 0;
    // A missing file, or one without a word and an integer, leaves the values held in memory.
    if (in >> word >> muted) {
        try {
            // Base 0 reads the "0x" hex form that store writes.
            m_word = static_cast<std::uint32_t>(std::stoul(word, nullptr, 0));
            m_muted = muted != 0;
        } catch (const std::exception&) {
            // A damaged file reads as the device's first state.
        }
    }
}

void SimVolume::store() const
{
    if (m_file.empty())
        return;
    char text[32];
    // For example, word 65535 while muted is written as "0x0000FFFF 1".
    std::snprintf(text, sizeof text, "0x%08X %d\n", m_word, m_muted ? 1 : 0);
    std::ofstream(m_file, std::ios::trunc) << text;
}

std::uint32_t SimVolume::word() const
{
    load();
    return m_word;
}

void SimVolume::setWord(std::uint32_t word)
{
    // Loading first means the other field keeps the file's latest value when the whole line is
    // rewritten.
    load();
    m_word = word;
    store();
}

bool SimVolume::isMuted() const
{
    load();
    return m_muted;
}

void SimVolume::setMute(bool muted)
{
    load();
    m_muted = muted;
    store();
}

std::optional<std::uint32_t> SimVolume::waveOutVolume()
{
    if (!m_available)
        return std::nullopt;
    return word();
}

bool SimVolume::setWaveOutVolume(std::uint32_t volume)
{
    char line[32];
    std::snprintf(line, sizeof line, "volume 0x%08X", volume);
    // The request is recorded before the availability check, so a refused request still appears in
    // the log.
    m_recorder.record(line);
    if (!m_available)
        return false;
    setWord(volume);
    return true;
}

std::optional<bool> SimVolume::muted()
{
    if (!m_available)
        return std::nullopt;
    return isMuted();
}

bool SimVolume::setMuted(bool muted)
{
    m_recorder.record(muted ? "mute on" : "mute off");
    if (!m_available)
        return false;
    setMute(muted);
    return true;
}

} // namespace quellor
