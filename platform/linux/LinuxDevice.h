#pragma once

#include "platform/api/Device.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxLocale.h"

#include <string>

namespace quellor {

// The device this program runs on: the system clock and the registry in the user's data folder.
class LinuxDevice final : public IDevice {
public:
    LinuxDevice();

    IClock& clock() override { return m_clock; }
    IRegistry& registry() override { return m_registry; }
    ILocale& locale() override { return m_locale; }
    std::string description() const override;

    // $XDG_DATA_HOME/quellor (by default ~/.local/share/quellor).
    static std::string dataFolder();

private:
    LinuxClock m_clock;
    std::string m_registryPath;
    SqliteRegistry m_registry;
    LinuxLocale m_locale;
};

} // namespace quellor
