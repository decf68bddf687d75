#pragma once

#include "platform/api/Device.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxScreen.h"

#include <string>

namespace quellor {

// The device this program runs on: the system clock and the registry in the user's data folder.
class LinuxDevice final : public IDevice {
public:
    LinuxDevice();

    IClock& clock() override { return m_clock; }
    IRegistry& registry() override { return m_registry; }
    IScreen& screen() override { return m_screen; }
    std::string description() const override;

    // $XDG_DATA_HOME/quellor (by default ~/.local/share/quellor).
    static std::string dataFolder();

private:
    LinuxClock m_clock;
    std::string m_registryPath;
    SqliteRegistry m_registry;
    LinuxScreen m_screen;
};

} // namespace quellor
