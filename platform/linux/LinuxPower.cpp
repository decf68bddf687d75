/*
 * Turns the platform's device-power and named-event requests into Linux actions. The backlight is
 * chosen by its "type" attribute through LinuxBrightness, then forced on or off while its earlier
 * brightness is kept for release. On the reload event a logind inhibitor descriptor is taken or
 * closed. The forced device, the saved brightness and the inhibitor descriptor are the state
 * carried between calls.
 */
#include "platform/linux/LinuxPower.h"

#include "platform/common/SuspendTimeouts.h"
#include "platform/linux/LinuxBrightness.h"
#include "platform/linux/LogindClient.h"

#include <unistd.h>

namespace quellor {

namespace {

const std::string kBacklightClass = "backlight";

// Firmware interfaces drive the panel the way the maker meant; raw ones may skip the curve.
int typeRank(const std::optional<std::string>& type)
{
    // Lower ranks are better: "firmware" 0, "platform" 1, "raw" 2, and a missing or unknown type
    // 3.
    if (type == "firmware")
        return 0;
    if (type == "platform")
        return 1;
    if (type == "raw")
        return 2;
    return 3;
}

} // namespace

LinuxPower::~LinuxPower()
{
    // Closing the descriptor is what releases logind's lock.
    if (m_inhibitor >= 0)
        close(m_inhibitor);
}

std::optional<std::string> LinuxPower::backlightDevice() const
{
    std::optional<std::vector<std::string>> names = m_brightness.devices(kBacklightClass);
    if (!names || names->empty())
        return std::nullopt;
    const std::string* best = nullptr;
    // This starts above every rank typeRank gives, so the first name always wins at least once and
    // best is set before it is read. On equal ranks the earliest name stays.
    int bestRank = 4;
    for (const std::string& name : *names) {
        int rank = typeRank(m_brightness.attribute(kBacklightClass, name, "type"));
        if (rank < bestRank) {
            best = &name;
            bestRank = rank;
        }
    }
    return *best;
}

bool LinuxPower::setDevicePower(std::string_view device, std::uint32_t /*flags*/,
                                DevicePowerState state)
{
    if (device != kBacklightDevice)
        return false;
    if (state == DevicePowerState::Release) {
        if (m_forcedDevice.empty())
            return true;
        // With nothing saved (the read failed when forcing began) there is nothing to put back,
        // which counts as success. The forced state is dropped either way.
        bool ok = !m_savedBrightness ||
                  m_brightness.setBrightness(kBacklightClass, m_forcedDevice, *m_savedBrightness);
        m_forcedDevice.clear();
        m_savedBrightness.reset();
        return ok;
    }
    // Only the first forcing records the device and its brightness, so a D0 after a D3 still
    // restores the value from before either.
    if (m_forcedDevice.empty()) {
        std::optional<std::string> name = backlightDevice();
        if (!name)
            return false;
        m_forcedDevice = *name;
        m_savedBrightness = m_brightness.brightness(kBacklightClass, m_forcedDevice);
    }
    // Any state other than D0 and Release turns the backlight to 0.
    unsigned value = 0;
    if (state == DevicePowerState::D0) {
        std::optional<unsigned> max = m_brightness.maxBrightness(kBacklightClass, m_forcedDevice);
        if (!max)
            return false;
        value = *max;
    }
    return m_brightness.setBrightness(kBacklightClass, m_forcedDevice, value);
}

bool LinuxPower::signalNamedEvent(std::string_view name)
{
    if (name != kReloadActivityTimeoutsEvent)
        return false;
    bool block = SuspendTimeoutsDisabled(m_registry);
    // A failed inhibit returns -1, which leaves m_inhibitor unset, so the next reload event tries
    // again.
    if (block && m_inhibitor < 0 && m_logind) {
        m_inhibitor = m_logind->inhibit("sleep:idle", "Quellor", "An alarm is ringing", "block");
    } else if (!block && m_inhibitor >= 0) {
        close(m_inhibitor);
        m_inhibitor = -1;
    }
    return true;
}

} // namespace quellor
