#pragma once

#include "platform/api/Device.h"
#include "platform/api/MediaServices.h"
#include "platform/common/FileShell.h"
#include "platform/common/LinuxClock.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/linux/LinuxBrightness.h"
#include "platform/linux/LinuxLeds.h"
#include "platform/linux/LinuxLocale.h"
#include "platform/linux/LinuxPower.h"
#include "platform/linux/LinuxScreen.h"
#include "platform/linux/LogindClient.h"
#include "platform/linux/ScreenSaverPower.h"

#include <memory>
#include <string>

namespace quellor {

// The device this program runs on: the system clock, the registry in the user's data folder,
// the systemd user manager for scheduled starts, logind for suspend and brightness, sysfs for
// backlight and LEDs, and the sound module for the sound server's default sink and playback.
class LinuxDevice final : public IDevice {
public:
    LinuxDevice();

    IClock& clock() override { return m_clock; }
    IRegistry& registry() override { return m_registry; }
    IScreen& screen() override { return m_screen; }
    INotifications& notifications() override;
    IShell& shell() override { return m_shell; }
    ISystemPower& systemPower() override { return m_systemPower; }
    std::string runtimeFolder() override;
    ILocale& locale() override { return m_locale; }
    IPower& power() override { return m_power; }
    INotificationLeds& leds() override { return m_leds; }
    IDeviceVolume& volume() override { return media().volume(); }
    ISoundPlayer& sounds() override { return media().sounds(); }
    std::unique_ptr<IMediaPlayer> createMediaPlayer() override;
    void prepareSound() override { media(); }
    IDesktopNotices& desktopNotices() override;
    std::string description() const override;

    // $XDG_DATA_HOME/quellor (by default ~/.local/share/quellor).
    static std::string dataFolder();
    // $XDG_CONFIG_HOME/autostart (by default ~/.config/autostart).
    static std::string autostartFolder();
    // The user's music folder, or the home folder where there is none.
    static std::string musicFolder();

private:
    IMediaServices& media();

    LinuxClock m_clock;
    std::string m_registryPath;
    SqliteRegistry m_registry;
    LinuxScreen m_screen;
    // Made on first use, so that commands which never schedule never touch the bus.
    std::unique_ptr<INotifications> m_notifications;
    FileShell m_shell;
    ScreenSaverPower m_systemPower;
    LinuxLocale m_locale;
    LogindClient m_logind;
    LinuxBrightness m_brightness;
    LinuxPower m_power;
    LinuxLeds m_leds;
    // Loaded on first use: most starts never make a sound.
    std::unique_ptr<IMediaServices> m_media;
    // Made on first use, as the notifications above.
    std::unique_ptr<IDesktopNotices> m_desktopNotices;
};

} // namespace quellor
