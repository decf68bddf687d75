#include "platform/linux/LinuxDevice.h"

#include "platform/common/RuntimeFolder.h"
#include "platform/linux/SystemdNotifications.h"

#include "platform/linux/MultimediaBackend.h"
#include "platform/linux/QtMediaPlayer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace quellor {

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && home[0] == '/') {
        base = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        base = pw->pw_dir;
    } else {
        base = "/tmp";
    }
    return base;
}

// An XDG base folder: the variable when it holds an absolute path (the rules ignore a relative
// one), else the default below the home folder.
std::string XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return HomeFolder() + fallback;
}

} // namespace

std::string LinuxDevice::dataFolder()
{
    return XdgFolder("XDG_DATA_HOME", "/.local/share") + "/quellor";
}

std::string LinuxDevice::musicFolder()
{
    // Where the user's desktop keeps music (XDG_MUSIC_DIR), else the home folder.
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return QFile::encodeName(music).toStdString();
    return HomeFolder();
}

std::string LinuxDevice::autostartFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", "/.config") + "/autostart";
}

INotifications& LinuxDevice::notifications()
{
    if (!m_notifications)
        m_notifications = std::make_unique<SystemdNotifications>(QDBusConnection::sessionBus());
    return *m_notifications;
}

std::string LinuxDevice::runtimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return EnsurePrivateFolder(std::string(runtime) + "/quellor");
    return EnsurePrivateFolder("/tmp/quellor-" + std::to_string(getuid()));
}

LinuxDevice::LinuxDevice()
    : m_registryPath(dataFolder() + "/registry.db"), m_registry(m_registryPath),
      m_shell(autostartFolder(), musicFolder()), m_brightness("/sys/class", &m_logind),
      m_power(m_registry, m_brightness, &m_logind), m_leds(m_brightness)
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
