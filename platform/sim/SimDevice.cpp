#include "platform/sim/SimDevice.h"

#include "platform/sim/SimMediaPlayer.h"

namespace quellor {

SimDevice::SimDevice()
    : m_clock(0), m_registry(":memory:"), m_power(m_registry, m_recorder), m_leds(m_recorder),
      m_volume(m_recorder), m_sounds(m_recorder)
{}

SimDevice::SimDevice(const std::string& folder)
    : m_folder(folder), m_clock(SimClock::inFolder(folder)), m_registry(folder + "/registry.db"),
      m_recorder(folder + "/device.log"), m_power(m_registry, m_recorder), m_leds(m_recorder),
      m_volume(m_recorder), m_sounds(m_recorder)
{}

std::unique_ptr<IMediaPlayer> SimDevice::createMediaPlayer()
{
    if (!m_media.playerAvailable) {
        m_recorder.record("player unavailable");
        return nullptr;
    }
    return std::make_unique<SimMediaPlayer>(m_recorder, m_media);
}

std::string SimDevice::description() const
{
    return m_folder.empty() ? "simulated device in memory" : "simulated device in " + m_folder;
}

} // namespace quellor
