/*
 * Simulates the power manager. Each request is recorded, but only the backlight device and the
 * reload event have any effect. The reload event recomputes whether suspend is blocked from the
 * registry, and records a line only when that answer changes.
 */
#include "platform/sim/SimPower.h"

#include "platform/common/SuspendTimeouts.h"

namespace quellor {

namespace {

const char* stateName(DevicePowerState state)
{
    switch (state) {
    case DevicePowerState::D0:
        return "D0";
    case DevicePowerState::D3:
        return "D3";
    case DevicePowerState::Release:
        // Release breaks out of the switch and shares the final return with any value outside the
        // three cases.
        break;
    }
    return "release";
}

} // namespace

bool SimPower::setDevicePower(std::string_view device, std::uint32_t flags, DevicePowerState state)
{
    // The request is recorded before the device check, so requests for unknown devices appear in
    // the log even though they return false, for example "power bkl1: D3 (not forced)".
    m_recorder.record("power " + std::string(device) + " " + stateName(state) +
                      ((flags & kPowerForce) ? "" : " (not forced)"));
    if (device != kBacklightDevice)
        return false;
    if (state == DevicePowerState::Release)
        m_backlight.reset();
    else
        m_backlight = state;
    return true;
}

bool SimPower::signalNamedEvent(std::string_view name)
{
    if (name != kReloadActivityTimeoutsEvent || !m_eventExists)
        return false;
    ++m_reloads;
    m_recorder.record("event " + std::string(name));
    // The registry is read again on every reload, so a test can change the timeouts and then
    // signal the event.
    bool block = SuspendTimeoutsDisabled(m_registry);
    if (block != m_suspendBlocked) {
        m_suspendBlocked = block;
        m_recorder.record(block ? "suspend blocked" : "suspend allowed");
    }
    return true;
}

} // namespace quellor
