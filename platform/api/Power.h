#pragma once

#include <cstdint>
#include <string_view>

namespace quellor {

// Power states of a device, numbered as the handheld platform numbers them.
enum class DevicePowerState : int {
    Release = -1, // give the device free again: no state is forced any more
    D0 = 0,       // full on
    D3 = 3,       // off
};

// Flags of setDevicePower: the device is named (not a class of devices), and the state is forced
// regardless of what the system would choose.
constexpr std::uint32_t kPowerName = 0x00000001;
constexpr std::uint32_t kPowerForce = 0x00001000;

// The backlight's device name.
constexpr std::string_view kBacklightDevice = "bkl1:";
// The event that asks the power manager to read its suspend timeouts from the registry again.
constexpr std::string_view kReloadActivityTimeoutsEvent = "PowerManager/ReloadActivityTimeouts";

// Where the power manager keeps its suspend timeouts (seconds; 0 means never suspend), below
// HKEY_LOCAL_MACHINE.
constexpr std::string_view kPowerTimeoutsKey =
    "System\\CurrentControlSet\\Control\\Power\\Timeouts";
constexpr std::string_view kAcSuspendTimeoutValue = "ACSuspendTimeout";
constexpr std::string_view kBattSuspendTimeoutValue = "BattSuspendTimeout";

// The system's power manager as the program sees it: devices whose power state can be forced,
// and named events that the power manager waits on.
class IPower {
public:
    virtual ~IPower() = default;

    // Forces a device into a power state, or releases it with Release. False when the device
    // is unknown or the request could not be passed on.
    virtual bool setDevicePower(std::string_view device, std::uint32_t flags,
                                DevicePowerState state) = 0;

    // Sets a named event. False when no event of that name exists.
    virtual bool signalNamedEvent(std::string_view name) = 0;
};

} // namespace quellor
