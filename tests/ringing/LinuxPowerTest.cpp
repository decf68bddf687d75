/*
 * Tests the Linux power layer in two setups. The SysfsPower fixture writes backlight and LED
 * brightness straight into a fake sysfs tree and has no logind client. The LogindPower fixture
 * runs against a logind mock on a private system bus and checks that idle-sleep inhibitors and
 * brightness requests go through session "c1" instead. Both build the same chain: fake sysfs,
 * in-memory SQLite registry, LinuxBrightness, LinuxPower, with CPowerManager on top reading the
 * suspend timeouts that SetTimeouts writes. The mock tests skip themselves when no private bus can
 * be started.
 */
#include "platform/linux/LinuxPower.h"
#include "platform/common/SqliteRegistry.h"
#include "platform/linux/LinuxBrightness.h"
#include "platform/linux/LinuxLeds.h"
#include "platform/linux/LogindClient.h"
#include "ringing/PowerManager.h"
#include "ringing/Vibration.h"
#include "testing/SysfsFixture.h"
#include "testing/qt/LogindMock.h"
#include "testing/qt/QtTestApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quellor {
namespace {

using test::SysfsClasses;

// Registry key holding the two suspend timeouts that CPowerManager zeroes while an alarm rings and
// restores afterwards.
const std::string kTimeouts = "System\\CurrentControlSet\\Control\\Power\\Timeouts";

// Stores both timeouts as numbers, creating the key first. The logind tests treat both being 0 as
// "suspend switched off", the only case that should hold an inhibitor.
void SetTimeouts(IRegistry& registry, std::uint32_t ac, std::uint32_t batt)
{
    registry.createKey(RegistryHive::LocalMachine, kTimeouts);
    registry.setValue(RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout",
                      RegistryValue::fromNumber(ac));
    registry.setValue(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout",
                      RegistryValue::fromNumber(batt));
}

// Backlight and LEDs written straight to sysfs, as on a device without a logind session.
class SysfsPower : public testing::Test {
protected:
    // Members are initialised in declaration order (sysfs, registry, brightness, power), so
    // sysfs.root() exists before brightness and brightness before power. Both nullptr arguments
    // mean no logind client: brightness writes the files itself and power can never hold an
    // inhibitor.
    SysfsPower() : brightness(sysfs.root(), nullptr), power(registry, brightness, nullptr) {}

    SysfsClasses sysfs;
    SqliteRegistry registry{":memory:"};
    LinuxBrightness brightness;
    LinuxPower power;
};

TEST_F(SysfsPower, BacklightGoesFullOnAndOffAndBackToWhatItWasOnRelease)
{
    // The firmware interface wins over a raw one, whatever their names.
    sysfs.addBacklight("amdgpu_bl0", "raw", 40, 255);
    // Current 7 of max 15. The "firmware" type is preferred over "raw" whatever the order added or
    // the names.
    sysfs.addBacklight("acpi_video0", "firmware", 7, 15);
    ASSERT_EQ(power.backlightDevice(), "acpi_video0");

    struct Step {
        DevicePowerState state;
        unsigned expected;
    };
    // D0 drives the panel to its max (15), D3 to 0, and Release restores the level seen before the
    // first request (7), not the last one set.
    for (Step s : {Step{DevicePowerState::D0, 15}, Step{DevicePowerState::D3, 0},
                   Step{DevicePowerState::D0, 15}, Step{DevicePowerState::Release, 7}}) {
        // kPowerForce is passed here only; the later Release without it shows that flag is not
        // needed to release.
        EXPECT_TRUE(power.setDevicePower(kBacklightDevice, kPowerName | kPowerForce, s.state));
        EXPECT_EQ(sysfs.brightness("backlight", "acpi_video0"), s.expected);
    }
    // Only the chosen backlight is written; the raw one keeps its starting 40.
    EXPECT_EQ(sysfs.brightness("backlight", "amdgpu_bl0"), 40u);

    // Released already: the user's own change afterwards is left alone.
    sysfs.setBrightness("backlight", "acpi_video0", 3);
    // A second Release with no request in between still reports success but writes nothing, so the
    // 3 the user set stays.
    EXPECT_TRUE(power.setDevicePower(kBacklightDevice, kPowerName, DevicePowerState::Release));
    EXPECT_EQ(sysfs.brightness("backlight", "acpi_video0"), 3u);
    // Any device name other than kBacklightDevice is refused.
    EXPECT_FALSE(power.setDevicePower("kbd1:", kPowerName, DevicePowerState::D0));
}

TEST_F(SysfsPower, MissingOrUnwritableBacklightIsIgnored)
{
    // With no backlight at all, D0 fails, while Release succeeds because there is nothing to put
    // back.
    EXPECT_FALSE(power.setDevicePower(kBacklightDevice, kPowerName, DevicePowerState::D0));
    EXPECT_TRUE(power.setDevicePower(kBacklightDevice, kPowerName, DevicePowerState::Release));

    // A brightness attribute that cannot be written (even root cannot write a folder).
    std::filesystem::create_directories(sysfs.path("backlight/panel/brightness"));
    // A readable max_brightness makes "panel" a candidate, but its brightness is a directory, so
    // the write in D0 fails.
    std::ofstream(sysfs.path("backlight/panel/max_brightness")) << "100\n";
    EXPECT_FALSE(power.setDevicePower(kBacklightDevice, kPowerName, DevicePowerState::D0));
    // The result is left unchecked; the test only requires the call to return after a failed D0.
    power.setDevicePower(kBacklightDevice, kPowerName, DevicePowerState::Release);
}

// AC timeout 0, battery 60, panel at 30 of 100: alarm mode must still raise and then restore the
// backlight and the registry without logind.
TEST_F(SysfsPower, PowerManagerWithoutLogindStillSavesAndRestores)
{
    SetTimeouts(registry, 0, 60);
    sysfs.addBacklight("panel", "raw", 30, 100);
    {
        CPowerManager manager(registry, power);
        EXPECT_TRUE(manager.SetAlarmMode(true));
        // No logind client was given, so no inhibitor can be taken even though the timeouts are
        // now both 0.
        EXPECT_FALSE(power.holdsInhibitor());
        EXPECT_EQ(sysfs.brightness("backlight", "panel"), 100u);
    }
    EXPECT_EQ(registry.value(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout"),
              RegistryValue::fromNumber(60));
    EXPECT_EQ(sysfs.brightness("backlight", "panel"), 30u);
}

TEST_F(SysfsPower, NotificationLedsAreTheOnesNoTriggerDrives)
{
    // The bracketed entry is the active trigger. Capslock and mmc0 are driven by one, red:status
    // has [none] and vibrator has no trigger list, so only those two count.
    sysfs.addLed("input3::capslock", 1, "none [kbd-capslock] kbd-numlock");
    sysfs.addLed("mmc0::", 1, "none [mmc0] timer");
    sysfs.addLed("red:status", 255, "[none] timer heartbeat");
    sysfs.addLed("vibrator", 1, "");
    LinuxLeds leds(brightness);
    EXPECT_EQ(leds.count(), 2);

    SetVibration(leds, 1);
    EXPECT_EQ(sysfs.brightness("leds", "red:status"), 255u);
    EXPECT_EQ(sysfs.brightness("leds", "vibrator"), 1u);
    EXPECT_EQ(sysfs.brightness("leds", "input3::capslock"), 0u);
    EXPECT_EQ(sysfs.brightness("leds", "mmc0::"), 0u);
    SetVibration(leds, 0);
    EXPECT_EQ(sysfs.brightness("leds", "red:status"), 0u);
    EXPECT_EQ(sysfs.brightness("leds", "vibrator"), 0u);

    // With two LEDs the valid indexes are 0 and 1, so index 2 is rejected.
    LedSettings beyond;
    beyond.ledNum = 2;
    beyond.offOnBlink = 1;
    EXPECT_FALSE(leds.setDevice(beyond));
}

TEST_F(SysfsPower, DeviceWithoutLedsNeverVibrates)
{
    LinuxLeds leds(brightness); // no "leds" folder at all
    // A missing "leds" folder gives nullopt rather than 0, and vibrating then must not create the
    // folder.
    EXPECT_EQ(leds.count(), std::nullopt);
    SetVibration(leds, 1);
    EXPECT_FALSE(std::filesystem::exists(sysfs.path("leds")));
}

TEST(LogindClient, NoBusMeansNoInhibitorAndNoSession)
{
    test::EnsureQtApplication();
    test::TempDir dir;
    // The address names a socket file that was never created, so every call fails at connection
    // time.
    LogindClient logind("unix:path=" + dir.file("no-bus"));
    EXPECT_EQ(logind.inhibit("sleep:idle", "Quellor", "test", "block"), -1);
    EXPECT_FALSE(logind.setBrightness("backlight", "x", 1));
}

// The real thing against logind on a private system bus.
class LogindPower : public testing::Test {
protected:
    // The Qt application must exist before the mock and client use the event loop. Session "c1" is
    // added before the client that names it, and brightness and power share that one client.
    void SetUp() override
    {
        test::EnsureQtApplication();
        mock = std::make_unique<test::LogindMock>();
        if (!mock->ok())
            GTEST_SKIP() << "no private system bus with logind: " << mock->problem();
        mock->addSession("c1");
        logind = std::make_unique<LogindClient>(mock->address(), "c1");
        brightness = std::make_unique<LinuxBrightness>(sysfs.root(), logind.get());
        power = std::make_unique<LinuxPower>(registry, *brightness, logind.get());
    }

    // The mock drops an inhibitor when it sees its descriptor closed, a moment later.
    bool InhibitorCountBecomes(std::size_t n)
    {
        // Processes Qt events for up to 5000 ms until the mock reports n inhibitors; false on
        // timeout.
        return test::ProcessEventsUntil([&] { return mock->inhibitors().size() == n; }, 5000);
    }

    SysfsClasses sysfs;
    SqliteRegistry registry{":memory:"};
    std::unique_ptr<test::LogindMock> mock;
    std::unique_ptr<LogindClient> logind;
    std::unique_ptr<LinuxBrightness> brightness;
    std::unique_ptr<LinuxPower> power;
};

// Starting timeouts 180 and 300 are non-zero, so no inhibitor exists until alarm mode zeroes both.
TEST_F(LogindPower, InhibitorIsHeldExactlyWhileBothTimeoutsAreZero)
{
    SetTimeouts(registry, 180, 300);
    {
        CPowerManager manager(registry, *power);
        ASSERT_TRUE(manager.SetAlarmMode(true));
        EXPECT_TRUE(power->holdsInhibitor());
        std::vector<std::vector<std::string>> held = mock->inhibitors();
        ASSERT_EQ(held.size(), 1u);
        // Fields are what, who, why and mode; the reason at index 2 is not checked.
        EXPECT_EQ(held[0][0], "sleep:idle");
        EXPECT_EQ(held[0][1], "Quellor");
        EXPECT_EQ(held[0][3], "block");

        // Another reload while still 0 takes no second lock.
        power->signalNamedEvent(kReloadActivityTimeoutsEvent);
        EXPECT_EQ(mock->inhibitors().size(), 1u);
    }
    // Destroying the manager restores 180 and 300, so the lock is let go at once on our side; the
    // mock's count drops to 0 a moment later.
    EXPECT_FALSE(power->holdsInhibitor());
    EXPECT_TRUE(InhibitorCountBecomes(0));

    struct Case {
        std::uint32_t ac, batt;
        bool held;
    };
    // Only 0/0 holds the lock: one zero timeout is not enough, and 1/1 is non-zero.
    for (Case c : {Case{0, 60, false}, Case{60, 0, false}, Case{0, 0, true}, Case{1, 1, false}}) {
        SetTimeouts(registry, c.ac, c.batt);
        EXPECT_TRUE(power->signalNamedEvent(kReloadActivityTimeoutsEvent));
        EXPECT_EQ(power->holdsInhibitor(), c.held) << c.ac << " " << c.batt;
        EXPECT_TRUE(InhibitorCountBecomes(c.held ? 1 : 0)) << c.ac << " " << c.batt;
    }
}

TEST_F(LogindPower, BrightnessRequestsGoToTheSession)
{
    // Current 2400 of max 9600; the expected calls below are traced from these numbers.
    sysfs.addBacklight("intel_backlight", "raw", 2400, 9600);
    sysfs.addLed("green:notify", 255, "[none]");
    LinuxLeds leds(*brightness);
    {
        SetTimeouts(registry, 180, 300);
        CPowerManager manager(registry, *power);
        manager.SetAlarmMode(true);
        manager.SetBacklightOff(true);
        manager.SetBacklightOff(false);
        SetVibration(leds, 1);
        SetVibration(leds, 0);
    }
    using Call = std::tuple<std::string, std::string, unsigned>;
    // Alarm mode raises to max, backlight off sends 0, on sends max again, vibration lights and
    // clears the LED at its 255, and destroying the manager restores the 2400 seen at the start.
    const std::vector<Call> expected{{"backlight", "intel_backlight", 9600},
                                     {"backlight", "intel_backlight", 0},
                                     {"backlight", "intel_backlight", 9600},
                                     {"leds", "green:notify", 255},
                                     {"leds", "green:notify", 0},
                                     {"backlight", "intel_backlight", 2400}};
    std::vector<Call> calls;
    // Calls reach the mock asynchronously, so events are pumped until at least six have arrived.
    test::ProcessEventsUntil(
        [&] {
            calls = mock->brightnessCalls("c1");
            return calls.size() >= expected.size();
        },
        5000);
    EXPECT_EQ(calls, expected);
    // logind did the writing; sysfs was not touched behind its back.
    EXPECT_EQ(sysfs.brightness("backlight", "intel_backlight"), 2400u);
    EXPECT_EQ(sysfs.brightness("leds", "green:notify"), 0u);
}

} // namespace
} // namespace quellor
