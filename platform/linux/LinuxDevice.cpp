#include "platform/linux/LinuxDevice.h"

#include "platform/common/RuntimeFolder.h"
#include "platform/linux/FreedesktopNotices.h"
#include "platform/linux/MediaModule.h"
#include "platform/linux/SystemdNotifications.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace quellor {

namespace {

// QStandardPaths takes $HOME, $XDG_DATA_HOME and $XDG_CONFIG_HOME as they stand. The XDG rules
// call a relative folder invalid, and without an absolute $HOME the password database says
// where home is. Both are settled before the first look-up, so that Qt and this device agree.
void SettleHomeFolders()
{
    if (!QDir::isAbsolutePath(qEnvironmentVariable("HOME"))) {
        const passwd* pw = getpwuid(getuid());
        qputenv("HOME", pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : "/tmp");
    }
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        if (qEnvironmentVariableIsSet(variable) &&
            !QDir::isAbsolutePath(qEnvironmentVariable(variable)))
            qunsetenv(variable);
    }
}

std::string WritableFolder(QStandardPaths::StandardLocation location)
{
    SettleHomeFolders();
    return QFile::encodeName(QStandardPaths::writableLocation(location)).toStdString();
}

} // namespace

std::string LinuxDevice::dataFolder()
{
    return WritableFolder(QStandardPaths::GenericDataLocation) + "/quellor";
}

std::string LinuxDevice::musicFolder()
{
    // Where the user's desktop keeps music (XDG_MUSIC_DIR), else the home folder.
    const std::string music = WritableFolder(QStandardPaths::MusicLocation);
    if (!music.empty() && QFileInfo(QFile::decodeName(music.c_str())).isDir())
        return music;
    return WritableFolder(QStandardPaths::HomeLocation);
}

std::string LinuxDevice::autostartFolder()
{
    return WritableFolder(QStandardPaths::GenericConfigLocation) + "/autostart";
}

INotifications& LinuxDevice::notifications()
{
    if (!m_notifications)
        m_notifications = std::make_unique<SystemdNotifications>(QDBusConnection::sessionBus());
    return *m_notifications;
}

IDesktopNotices& LinuxDevice::desktopNotices()
{
    if (!m_desktopNotices)
        m_desktopNotices = std::make_unique<FreedesktopNotices>(QDBusConnection::sessionBus());
    return *m_desktopNotices;
}

std::string LinuxDevice::runtimeFolder()
{
    return ChooseRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"));
}

LinuxDevice::LinuxDevice()
    : m_registryPath(dataFolder() + "/registry.db"), m_registry(m_registryPath),
      m_shell(autostartFolder(), musicFolder()), m_brightness("/sys/class", &m_logind),
      m_power(m_registry, m_brightness, &m_logind), m_leds(m_brightness)
{
    // The power manager's timeouts key is there on every handheld device; without it the
    // ringing window could not keep this computer awake.
    if (!m_registry.keyExists(RegistryHive::LocalMachine, kPowerTimeoutsKey))
        m_registry.createKey(RegistryHive::LocalMachine, kPowerTimeoutsKey);
}

IMediaServices& LinuxDevice::media()
{
    if (!m_media)
        m_media = LoadMediaServices();
    return *m_media;
}

std::unique_ptr<IMediaPlayer> LinuxDevice::createMediaPlayer()
{
    return media().createMediaPlayer();
}

std::string LinuxDevice::description() const
{
    return "this computer (settings in " + m_registryPath + ")";
}

} // namespace quellor
