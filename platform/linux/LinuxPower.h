#pragma once

#include "platform/api/Power.h"
#include "platform/api/Registry.h"

#include <optional>
#include <string>

namespace quellor {

class LinuxBrightness;
class LogindClient;

// The power manager on Linux. The suspend timeouts stay registry values; on the reload event the
// device holds a logind "sleep:idle" block inhibitor for as long as both are 0. The backlight
// "bkl1:" is the preferred device of the backlight class: D0 sets it to full brightness, D3 to
// 0, and releasing it puts back the brightness it had before it was first forced.
class LinuxPower final : public IPower {
public:
    // `logind` may be null: then suspend is never blocked.
    LinuxPower(IRegistry& registry, LinuxBrightness& brightness, LogindClient* logind)
        : m_registry(registry), m_brightness(brightness), m_logind(logind)
    {}
    ~LinuxPower() override;
    LinuxPower(const LinuxPower&) = delete;
    LinuxPower& operator=(const LinuxPower&) = delete;

    bool setDevicePower(std::string_view device, std::uint32_t flags,
                        DevicePowerState state) override;
    bool signalNamedEvent(std::string_view name) override;

    bool holdsInhibitor() const { return m_inhibitor >= 0; }
    // The backlight device that "bkl1:" stands for, or nothing when there is none.
    std::optional<std::string> backlightDevice() const;

private:
    IRegistry& m_registry;
    LinuxBrightness& m_brightness;
    LogindClient* m_logind;
    int m_inhibitor = -1;
    // Brightness found before the backlight was first forced.
    std::optional<unsigned> m_savedBrightness;
    std::string m_forcedDevice;
};

} // namespace quellor
