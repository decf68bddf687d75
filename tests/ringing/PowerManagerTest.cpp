/*
 * Tests CPowerManager against the simulated registry and power device. Entering alarm mode zeroes
 * the suspend timeouts and, where the key exists, the key-lock values. It also blocks suspend and
 * holds the backlight at D0. Leaving or destroying the manager puts every saved value back,
 * removes values it created, and releases the backlight. Restores are checked by dumping the whole
 * LocalMachine hive before and after. The tests also check entering or leaving twice and
 * re-entering after leaving.
 */
#include "ringing/PowerManager.h"
#include "platform/sim/SimDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace quellor {
namespace {

const std::string kTimeouts = "System\\CurrentControlSet\\Control\\Power\\Timeouts";
// Key-lock key whose values are zeroed only when the key already exists.
const std::string kKeyLock = "System\\KeyTouch";

// Everything below HKEY_LOCAL_MACHINE, key by key, to compare a whole hive before and after.
using HiveDump = std::map<std::string, std::vector<std::pair<std::string, RegistryValue>>>;

// Recurses through every subkey; at the root path "" children are named without a leading
// backslash.
void DumpKey(IRegistry& registry, const std::string& path, HiveDump& out)
{
    out[path] = registry.values(RegistryHive::LocalMachine, path);
    for (const std::string& sub :
         registry.subkeys(RegistryHive::LocalMachine, path).value_or(std::vector<std::string>{}))
        DumpKey(registry, path.empty() ? sub : path + "\\" + sub, out);
}

HiveDump Dump(IRegistry& registry)
{
    HiveDump out;
    DumpKey(registry, "", out);
    return out;
}

// Missing values and values of another type both give nullopt, so a text value never compares
// equal to 0.
std::optional<std::uint32_t> Number(IRegistry& registry, const std::string& key,
                                    const std::string& name)
{
    auto v = registry.value(RegistryHive::LocalMachine, key, name);
    if (!v || v->type != RegistryType::Number)
        return std::nullopt;
    return v->number;
}

struct DeviceState {
    const char* name;
    bool keyLockKey;
    // An absent optional means that value is not written before the test.
    std::optional<RegistryValue> ac, batt, autoKey;
};

void PrintTo(const DeviceState& state, std::ostream* os)
{
    *os << state.name;
}

class PowerManagerRestore : public testing::TestWithParam<DeviceState> {};

// Whatever the registry held before, it holds exactly that again once the power manager is gone,
// and while the alarm rings every value that can be overridden reads 0.
TEST_P(PowerManagerRestore, ValuesAreZeroWhileRingingAndExactlyRestoredAfterwards)
{
    const DeviceState& state = GetParam();
    SimDevice device;
    IRegistry& reg = device.registry();
    ASSERT_TRUE(reg.createKey(RegistryHive::LocalMachine, kTimeouts));
    if (state.ac)
        reg.setValue(RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout", *state.ac);
    if (state.batt)
        reg.setValue(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout", *state.batt);
    if (state.keyLockKey) {
        reg.createKey(RegistryHive::LocalMachine, kKeyLock);
        if (state.autoKey)
            reg.setValue(RegistryHive::LocalMachine, kKeyLock, "AutoKey", *state.autoKey);
        // OnIncoming is always 7 here, while OnCallToday is never set beforehand, so it must be
        // created as 0 and removed again afterwards.
        reg.setValue(RegistryHive::LocalMachine, kKeyLock, "OnIncoming",
                     RegistryValue::fromNumber(7));
    }
    // A value the manager does not manage, which must read 42 throughout.
    reg.setValue(RegistryHive::LocalMachine, kTimeouts, "Unrelated", RegistryValue::fromNumber(42));
    const HiveDump before = Dump(reg);
    {
        CPowerManager power(reg, device.power());
        ASSERT_TRUE(power.SetAlarmMode(true));
        EXPECT_EQ(Number(reg, kTimeouts, "ACSuspendTimeout"), 0u);
        EXPECT_EQ(Number(reg, kTimeouts, "BattSuspendTimeout"), 0u);
        if (state.keyLockKey) {
            for (const char* name : {"AutoKey", "OnCallToday", "OnIncoming"})
                EXPECT_EQ(Number(reg, kKeyLock, name), 0u) << name;
        } else {
            // A missing key-lock key is not created.
            EXPECT_FALSE(reg.keyExists(RegistryHive::LocalMachine, kKeyLock));
        }
        EXPECT_EQ(Number(reg, kTimeouts, "Unrelated"), 42u);
        EXPECT_TRUE(device.simPower().suspendBlocked());
        EXPECT_EQ(device.simPower().backlight(), DevicePowerState::D0);
    }
    // The whole hive compares equal, so created values are deleted and wrong-typed ones come back
    // with their original type.
    EXPECT_EQ(Dump(reg), before);
    // Suspend stays blocked after the alarm only where the user had switched it off anyway.
    const RegistryValue zero = RegistryValue::fromNumber(0);
    // Only when both were already Number 0 does the restored state still ask for suspend to be
    // blocked; a missing value is nullopt and never equals zero.
    EXPECT_EQ(device.simPower().suspendBlocked(), state.ac == zero && state.batt == zero);
    EXPECT_FALSE(device.simPower().backlight().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PowerManagerRestore,
    testing::Values(DeviceState{"AllValuesSet", true, RegistryValue::fromNumber(120),
                                RegistryValue::fromNumber(60), RegistryValue::fromNumber(1)},
                    DeviceState{"NoKeyLockKey", false, RegistryValue::fromNumber(120),
                                RegistryValue::fromNumber(60), std::nullopt},
                    DeviceState{"ValuesMissing", true, std::nullopt, std::nullopt, std::nullopt},
                    DeviceState{"OneTimeoutMissing", false, std::nullopt,
                                RegistryValue::fromNumber(60), std::nullopt},
                    DeviceState{"TimeoutsAlreadyZero", true, RegistryValue::fromNumber(0),
                                RegistryValue::fromNumber(0), RegistryValue::fromNumber(0)},
                    DeviceState{"ValuesOfWrongType", true, RegistryValue::fromText("180"),
                                RegistryValue::fromNumber(60), RegistryValue::fromText("on")}),
    [](const testing::TestParamInfo<DeviceState>& info) { return info.param.name; });

TEST(PowerManager, WithoutTimeoutsKeyNothingHappensButTheBacklightStillWorks)
{
    SimDevice device;
    device.registry().createKey(RegistryHive::LocalMachine, kKeyLock);
    const HiveDump before = Dump(device.registry());
    {
        CPowerManager power(device.registry(), device.power());
        // Without the Timeouts key, entering fails, no timeout reload is signalled and the
        // backlight is not claimed.
        EXPECT_FALSE(power.SetAlarmMode(true));
        EXPECT_EQ(device.simPower().reloadCount(), 0);
        EXPECT_FALSE(device.simPower().backlight().has_value());
        // Backlight requests still work and are released when the manager goes.
        power.SetBacklightOff(true);
        EXPECT_EQ(device.simPower().backlight(), DevicePowerState::D3);
        power.SetBacklightOff(false);
        EXPECT_EQ(device.simPower().backlight(), DevicePowerState::D0);
    }
    EXPECT_EQ(Dump(device.registry()), before);
    EXPECT_FALSE(device.simPower().backlight().has_value());
    // Every request forces the named device.
    for (const std::string& line : device.recorder().linesStartingWith("power "))
        EXPECT_EQ(line.find("not forced"), std::string::npos) << line;
}

TEST(PowerManager, LeavingTwiceWritesNothingAndLeavesTheBacklightAloneButSignalsAgain)
{
    SimDevice device;
    IRegistry& reg = device.registry();
    reg.createKey(RegistryHive::LocalMachine, kTimeouts);
    reg.setValue(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout",
                 RegistryValue::fromNumber(60));
    CPowerManager power(reg, device.power());
    ASSERT_TRUE(power.SetAlarmMode(true));
    // Leaving restores the 60 saved on entry.
    ASSERT_TRUE(power.SetAlarmMode(false));
    EXPECT_EQ(Number(reg, kTimeouts, "BattSuspendTimeout"), 60u);

    // Someone changes the value and the backlight after the alarm: a second leave keeps both.
    reg.setValue(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout",
                 RegistryValue::fromNumber(30));
    power.SetBacklightOff(true);
    device.recorder().clear();
    const int reloads = device.simPower().reloadCount();
    // A second leave still succeeds and signals one more reload, but has nothing saved, so it
    // writes no value and sends no power request.
    EXPECT_TRUE(power.SetAlarmMode(false));
    EXPECT_EQ(Number(reg, kTimeouts, "BattSuspendTimeout"), 30u);
    EXPECT_EQ(device.simPower().backlight(), DevicePowerState::D3);
    EXPECT_EQ(device.simPower().reloadCount(), reloads + 1);
    EXPECT_TRUE(device.recorder().linesStartingWith("power ").empty());
}

TEST(PowerManager, EnteringTwiceKeepsTheValuesSavedTheFirstTime)
{
    SimDevice device;
    IRegistry& reg = device.registry();
    reg.createKey(RegistryHive::LocalMachine, kTimeouts);
    reg.setValue(RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout",
                 RegistryValue::fromNumber(240));
    {
        CPowerManager power(reg, device.power());
        power.SetAlarmMode(true);
        // The second entry must not save again: it would save the zeros and restore 0 instead of
        // 240.
        power.SetAlarmMode(true);
    }
    EXPECT_EQ(Number(reg, kTimeouts, "ACSuspendTimeout"), 240u);
}

TEST(PowerManager, ModeCanBeEnteredAgainAfterLeaving)
{
    SimDevice device;
    IRegistry& reg = device.registry();
    reg.createKey(RegistryHive::LocalMachine, kTimeouts);
    reg.setValue(RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout",
                 RegistryValue::fromNumber(240));
    CPowerManager power(reg, device.power());
    power.SetAlarmMode(true);
    power.SetAlarmMode(false);
    reg.setValue(RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout",
                 RegistryValue::fromNumber(90));
    // After a leave, entering saves afresh, so 90 is what comes back, and the never-present
    // battery value is still not created.
    power.SetAlarmMode(true);
    EXPECT_TRUE(device.simPower().suspendBlocked());
    power.SetAlarmMode(false);
    EXPECT_EQ(Number(reg, kTimeouts, "ACSuspendTimeout"), 90u);
    EXPECT_FALSE(reg.value(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout"));
}

} // namespace
} // namespace quellor
