/*
 * Builds the simulated device either over a fresh temporary folder, removed in the destructor, or
 * over a given folder that other processes can share. Members are built in declaration order, so
 * m_scratch and m_recorder exist before the services that take them. A media player is made only
 * while the media catalogue allows it.
 */
#include "platform/sim/SimDevice.h"

#include "platform/common/RuntimeFolder.h"
#include "platform/sim/SimMediaPlayer.h"

#include <filesystem>
#include <stdlib.h>

namespace quellor {

namespace {

std::string MakeScratchFolder()
{
    // mkdtemp replaces the XXXXXX in place, so on success the pattern holds the new folder's path;
    // on failure the result is empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "quellor-sim-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

// m_scratch is declared before m_shell, so the shell's paths use the folder just made.
SimDevice::SimDevice()
    : m_scratch(MakeScratchFolder()), m_clock(0), m_registry(":memory:"),
      m_shell(m_scratch + "/autostart", m_scratch + "/Music"), m_power(m_registry, m_recorder),
      m_leds(m_recorder), m_volume(m_recorder), m_sounds(m_recorder), m_notices(m_recorder)
{}

SimDevice::SimDevice(const std::string& folder)
    : m_folder(folder), m_clock(SimClock::inFolder(folder)), m_registry(folder + "/registry.db"),
      m_screen(SimScreen::inFolder(folder)), m_notifications(folder),
      m_shell(folder + "/autostart", folder + "/Music"), m_systemPower(folder),
      m_locale(SimLocale::fromFolder(folder)), m_recorder(folder + "/device.log"),
      m_power(m_registry, m_recorder), m_leds(m_recorder), m_volume(m_recorder, folder + "/volume"),
      m_sounds(m_recorder), m_notices(m_recorder)
{}

SimDevice::~SimDevice()
{
    // A rooted device has no scratch folder, so its folder is kept. Errors are only collected, so
    // removal never throws.
    if (!m_scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_scratch, ec);
    }
}

std::string SimDevice::runtimeFolder()
{
    // The run folder goes under the shared folder when there is one, otherwise under the scratch
    // folder.
    return EnsurePrivateFolder((m_folder.empty() ? m_scratch : m_folder) + "/run");
}

std::unique_ptr<IMediaPlayer> SimDevice::createMediaPlayer()
{
    // A test can make player creation fail; the attempt is logged and null returned.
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
