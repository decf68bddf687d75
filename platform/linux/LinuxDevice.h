#pragma once

#include "platform/api/Device.h"
#include "platform/common/FileShell.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/ScreenSaverPower.h"
#include "platform/linux/LinuxLocale.h"

#include <memory>
#include <string>

namespace quellor {

// The device this program runs on: the system clock and the registry in the user's data folder.
class LinuxDevice final : public IDevice {
public:
    LinuxDevice();

    IClock& clock() override { return m_clock; }
    IRegistry& registry() override { return m_registry; }
    INotifications& notifications() override;
    IShell& shell() override { return m_shell; }
    ISystemPower& systemPower() override { return m_power; }
    std::string runtimeFolder() override;
    ILocale& locale() override { return m_locale; }
    std::string description() const override;

    // $XDG_DATA_HOME/quellor (by default ~/.local/share/quellor).
    static std::string dataFolder();
    // $XDG_CONFIG_HOME/autostart (by default ~/.config/autostart).
    static std::string autostartFolder();

private:
    LinuxClock m_clock;
    std::string m_registryPath;
    SqliteRegistry m_registry;
    // Made on first use, so that commands which never schedule never touch the bus.
    std::unique_ptr<INotifications> m_notifications;
    FileShell m_shell;
    ScreenSaverPower m_power;
    LinuxLocale m_locale;
};

} // namespace quellor
