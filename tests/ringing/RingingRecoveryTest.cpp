// A ringing alarm records what it changes before it changes it, and a start after the ringing
// process was killed puts the device back.

#include "core/Alarm.h"
#include "core/QuellorApp.h"
#include "core/RingingRecord.h"
#include "platform/sim/SimDevice.h"
#include "ringing/RingingSession.h"
#include "testing/ChildProcess.h"
#include "testing/ManualTimerDriver.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace quellor {
namespace {

// The power timeouts key. While the alarm rings, both suspend values here read 0, and a restore
// brings back the user's 600 and 60.
const std::string kTimeouts = "System\\CurrentControlSet\\Control\\Power\\Timeouts";
// The key lock key. The user's AutoKey of 1 reads 0 while the alarm rings.
const std::string kKeyLock = "System\\KeyTouch";

// Always reads from LocalMachine, the only hive these tests write, and passes the registry's
// optional answer straight through.
std::optional<RegistryValue> Value(IRegistry& registry, const std::string& key,
                                   const std::string& name)
{
    return registry.value(RegistryHive::LocalMachine, key, name);
}

// The user's device: suspend after 600 s on mains and 60 s on battery, key lock on, the sound
// quiet and muted.
void SetUpUsersDevice(SimDevice& device)
{
    // The keys are created before any value is written into them.
    IRegistry& registry = device.registry();
    registry.createKey(RegistryHive::LocalMachine, kTimeouts);
    registry.createKey(RegistryHive::LocalMachine, kKeyLock);
    registry.setValue(RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout",
                      RegistryValue::fromNumber(600));
    registry.setValue(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout",
                      RegistryValue::fromNumber(60));
    registry.setValue(RegistryHive::LocalMachine, kKeyLock, "AutoKey",
                      RegistryValue::fromNumber(1));
    // This volume word and the mute differ from what the ringing forces (the word for volume 30,
    // unmuted), so each check can tell the user's state from the forced one.
    device.simVolume().setWord(0x1234);
    device.simVolume().setMute(true);
}

// Every view call does nothing and the confirmation answers false, so the session runs without a
// window or a user.
class NoView final : public IRingingView {
public:
    void showSnoozeRemaining(std::optional<int>) override {}
    void setSlider(int) override {}
    void setVibrationBox(bool) override {}
    void runQuiz(int) override {}
    bool runConfirmation() override { return false; }
    void showPlayerFailure() override {}
    void onNoticeAction(NoticeAction) override {}
    void endMissed() override {}
};

// A device whose registry notes the device's state at the first write of the ringing record.
class WatchedDevice final : public IDevice {
public:
    // The device's state at the moment the ringing record is first written. If it still shows the
    // user's values, nothing was changed before the record existed.
    struct Seen {
        std::optional<RegistryValue> battTimeout;
        std::uint32_t volume;
        bool muted;
    };

    // Forwards every call to the simulated device's registry. Only setValue adds anything.
    class Registry final : public IRegistry {
    public:
        explicit Registry(WatchedDevice& owner) : m_owner(owner) {}
        IRegistry& inner() { return m_owner.m_sim.registry(); }
        bool createKey(RegistryHive h, std::string_view p) override
        {
            return inner().createKey(h, p);
        }
        bool keyExists(RegistryHive h, std::string_view p) override
        {
            return inner().keyExists(h, p);
        }
        std::optional<std::vector<std::string>> subkeys(RegistryHive h, std::string_view p) override
        {
            return inner().subkeys(h, p);
        }
        std::optional<RegistryValue> value(RegistryHive h, std::string_view p,
                                           std::string_view n) override
        {
            return inner().value(h, p, n);
        }
        std::vector<std::pair<std::string, RegistryValue>> values(RegistryHive h,
                                                                  std::string_view p) override
        {
            return inner().values(h, p);
        }
        bool setValue(RegistryHive h, std::string_view p, std::string_view n,
                      const RegistryValue& v) override
        {
            // The capture happens only on the first write under the record key, because seen is
            // empty until then. It is read before the write is forwarded, so it shows the state
            // just before the record lands.
            if (p == kRingingRecordKey && !m_owner.seen)
                m_owner.seen =
                    Seen{inner().value(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout"),
                         m_owner.m_sim.simVolume().word(), m_owner.m_sim.simVolume().isMuted()};
            return inner().setValue(h, p, n, v);
        }
        bool deleteValue(RegistryHive h, std::string_view p, std::string_view n) override
        {
            return inner().deleteValue(h, p, n);
        }
        bool deleteKey(RegistryHive h, std::string_view p) override
        {
            return inner().deleteKey(h, p);
        }
        bool beginTransaction() override { return inner().beginTransaction(); }
        bool commitTransaction() override { return inner().commitTransaction(); }
        void rollbackTransaction() override { inner().rollbackTransaction(); }
        bool flush() override { return inner().flush(); }
        // Always reports no problem.
        std::string problem() const override { return {}; }

    private:
        WatchedDevice& m_owner;
    };

    // Every part except the registry goes straight to m_sim, so the watcher sees only registry
    // writes the session makes through this device.
    IClock& clock() override { return m_sim.clock(); }
    IRegistry& registry() override { return m_registry; }
    IScreen& screen() override { return m_sim.screen(); }
    INotifications& notifications() override { return m_sim.notifications(); }
    IShell& shell() override { return m_sim.shell(); }
    ISystemPower& systemPower() override { return m_sim.systemPower(); }
    std::string runtimeFolder() override { return m_sim.runtimeFolder(); }
    ILocale& locale() override { return m_sim.locale(); }
    IPower& power() override { return m_sim.power(); }
    INotificationLeds& leds() override { return m_sim.leds(); }
    IDeviceVolume& volume() override { return m_sim.volume(); }
    ISoundPlayer& sounds() override { return m_sim.sounds(); }
    std::unique_ptr<IMediaPlayer> createMediaPlayer() override { return m_sim.createMediaPlayer(); }
    IDesktopNotices& desktopNotices() override { return m_sim.desktopNotices(); }
    std::string description() const override { return "watched"; }

    // Public so a test can seed m_sim directly. SetUpUsersDevice writes through m_sim's own
    // registry, bypassing the watcher, and none of those writes touch the record key.
    SimDevice m_sim;
    Registry m_registry{*this};
    // Empty until the first write of the ringing record.
    std::optional<Seen> seen;
};

TEST(RingingRecovery, TheRecordIsWrittenBeforeAnythingChanges)
{
    WatchedDevice device;
    SetUpUsersDevice(device.m_sim);
    ManualTimerDriver driver;
    WindowTimers timers(driver, &driver, {});
    CAlarm alarm(0);
    alarm.SetForceVolume(1);
    alarm.SetVolume(30);
    NoView view;
    {
        // The session lives in its own block, so it has ended before 344 checks that no ringing
        // record is left.
        RingingSession session(device, timers, alarm, view, 0);
        session.begin();
        session.startSound();
        ASSERT_TRUE(device.seen);
        // At the first record write the battery timeout was still 60 and the sound still 0x1234
        // and muted. By the next check the timeout reads 0, so it changed only after the record
        // was written.
        EXPECT_EQ(device.seen->battTimeout, RegistryValue::fromNumber(60));
        EXPECT_EQ(device.seen->volume, 0x1234u);
        EXPECT_TRUE(device.seen->muted);
        EXPECT_EQ(Value(device.registry(), kTimeouts, "BattSuspendTimeout"),
                  RegistryValue::fromNumber(0));
    }
    EXPECT_EQ(LoadRingingRecord(device.registry()), std::nullopt);
}

TEST(RingingRecovery, AStartAfterTheRingingProcessWasKilledPutsTheDeviceBack)
{
    // The folder holds the simulated device's state. This process and the child both open it, so
    // what one writes the other reads.
    test::TempDir dir;
    {
        // This device is ended by its block before the child opens the same folder.
        SimDevice device(dir.path());
        SetUpUsersDevice(device);
    }
    // The child prints "ringing" only after begin and startSound. waitFor gives it 30000 ms.
    test::ChildProcess ringing({QUELLOR_RING_AND_WAIT, dir.path()});
    ASSERT_TRUE(ringing.waitFor("ringing", nullptr, 30000));

    // A fresh device on the folder sees the changes the child made, including the word for the
    // child's forced volume of 30.
    SimDevice device(dir.path());
    IRegistry& registry = device.registry();
    EXPECT_EQ(Value(registry, kTimeouts, "ACSuspendTimeout"), RegistryValue::fromNumber(0));
    EXPECT_EQ(Value(registry, kKeyLock, "AutoKey"), RegistryValue::fromNumber(0));
    EXPECT_EQ(device.simVolume().word(), CPlayback::DeviceVolumeWord(30));
    EXPECT_FALSE(device.simVolume().isMuted());

    // SIGKILL gives the session no chance to undo its changes. WIFSIGNALED confirms the child died
    // by the signal rather than exiting.
    ringing.sendSignal(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(ringing.wait()));

    // Left as the killed process had them.
    EXPECT_EQ(Value(registry, kTimeouts, "BattSuspendTimeout"), RegistryValue::fromNumber(0));
    // A start with "reinit" finds the record the killed process left, puts each saved value back,
    // then removes the record.
    CQuellorApp(device).StartUp(ClassifyCommandLine("reinit"), nullptr);
    EXPECT_EQ(Value(registry, kTimeouts, "ACSuspendTimeout"), RegistryValue::fromNumber(600));
    EXPECT_EQ(Value(registry, kTimeouts, "BattSuspendTimeout"), RegistryValue::fromNumber(60));
    EXPECT_EQ(Value(registry, kKeyLock, "AutoKey"), RegistryValue::fromNumber(1));
    EXPECT_EQ(device.simVolume().word(), 0x1234u);
    EXPECT_TRUE(device.simVolume().isMuted());
    EXPECT_EQ(LoadRingingRecord(registry), std::nullopt);

    // The next ringing saves the user's values again, not zeros.
    test::ChildProcess again({QUELLOR_RING_AND_WAIT, dir.path()});
    ASSERT_TRUE(again.waitFor("ringing", nullptr, 30000));
    std::optional<RingingRecord> record = LoadRingingRecord(registry);
    // The first saved setting holds 600, the user's value. It is not the 0 the killed run had set,
    // so the restore happened before this record was taken.
    ASSERT_TRUE(record && record->settings);
    EXPECT_EQ(record->settings->at(0).value, RegistryValue::fromNumber(600));
}

} // namespace
} // namespace quellor
