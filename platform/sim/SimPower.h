#pragma once

#include "platform/api/Power.h"
#include "platform/api/Registry.h"
#include "platform/sim/SimRecorder.h"

#include <optional>

namespace quellor {

// The simulated power manager. It knows the backlight "bkl1:" and the reload event; on the event
// it reads the suspend timeouts and blocks suspend while both are 0, as the Linux device does.
class SimPower final : public IPower {
public:
    SimPower(IRegistry& registry, SimRecorder& recorder)
        : m_registry(registry), m_recorder(recorder)
    {}

    bool setDevicePower(std::string_view device, std::uint32_t flags,
                        DevicePowerState state) override;
    bool signalNamedEvent(std::string_view name) override;

    // The state the backlight is forced into, or nothing while it is free.
    std::optional<DevicePowerState> backlight() const { return m_backlight; }
    bool suspendBlocked() const { return m_suspendBlocked; }
    int reloadCount() const { return m_reloads; }
    // A device whose power manager has no reload event.
    void setReloadEventExists(bool exists) { m_eventExists = exists; }

private:
    IRegistry& m_registry;
    SimRecorder& m_recorder;
    std::optional<DevicePowerState> m_backlight;
    bool m_suspendBlocked = false;
    bool m_eventExists = true;
    int m_reloads = 0;
};

} // namespace quellor
