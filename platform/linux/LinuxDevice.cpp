#include "platform/linux/LinuxDevice.h"

#include "platform/linux/MultimediaBackend.h"
#include "platform/linux/QtMediaPlayer.h"

#include <QCoreApplication>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace quellor {

std::string LinuxDevice::dataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative path.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/quellor";
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && home[0] == '/') {
        base = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        base = pw->pw_dir;
    } else {
        base = "/tmp";
    }
    return base + "/.local/share/quellor";
}

LinuxDevice::LinuxDevice()
    : m_registryPath(dataFolder() + "/registry.db"), m_registry(m_registryPath),
      m_brightness("/sys/class", &m_logind), m_power(m_registry, m_brightness, &m_logind),
      m_leds(m_brightness)
{
    UseGStreamerBackend();
    // The power manager's timeouts key is there on every handheld device; without it the
    // ringing window could not keep this computer awake.
    if (!m_registry.keyExists(RegistryHive::LocalMachine, kPowerTimeoutsKey))
        m_registry.createKey(RegistryHive::LocalMachine, kPowerTimeoutsKey);
}

std::unique_ptr<IMediaPlayer> LinuxDevice::createMediaPlayer()
{
    // Qt's players need the event loop of an application object.
    if (!QCoreApplication::instance())
        return nullptr;
    auto player = std::make_unique<QtMediaPlayer>();
    if (!player->isAvailable())
        return nullptr;
    return player;
}

std::string LinuxDevice::description() const
{
    return "this computer (settings in " + m_registryPath + ")";
}

} // namespace quellor
