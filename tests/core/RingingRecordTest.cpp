// The record of what a ringing alarm changed, and its restore at the next start.

#include "core/RingingRecord.h"
#include "core/QuellorApp.h"
#include "platform/sim/SimDevice.h"

#include <gtest/gtest.h>

namespace quellor {
namespace {

const std::string kTimeouts = "System\\CurrentControlSet\\Control\\Power\\Timeouts";
const std::string kKeyLock = "System\\KeyTouch";

// Builds a record with each kind of saved setting: a number, a text, and a value that did not
// exist before the ringing (nullopt, which the restore turns into a deletion). It adds a volume
// word with its mute flag.
RingingRecord Sample()
{
    RingingRecord record;
    record.settings = std::vector<RingingRecord::SavedValue>{
        {RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout", RegistryValue::fromNumber(600)},
        {RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout", std::nullopt},
        {RegistryHive::LocalMachine, kKeyLock, "AutoKey", RegistryValue::fromText("on")},
    };
    record.volume = RingingRecord::Volume{0x1234u, true};
    return record;
}

TEST(RingingRecord, RoundTripsEveryKindOfPart)
{
    SimDevice device;
    IRegistry& registry = device.registry();
    // A fresh device holds no record, so the load yields nullopt and not an empty record.
    EXPECT_EQ(LoadRingingRecord(registry), std::nullopt);

    // onlyVolume has a volume whose word could not be read, and noneRead has a settings list that
    // is present but empty; the round trip must keep both apart from a record that lacks those
    // parts.
    RingingRecord onlyVolume;
    onlyVolume.volume = RingingRecord::Volume{std::nullopt, false};
    RingingRecord noneRead;
    noneRead.settings.emplace();
    // Each save replaces the one before, so each load is checked right after its own save.
    for (const RingingRecord& record : {Sample(), onlyVolume, noneRead}) {
        ASSERT_TRUE(SaveRingingRecord(registry, record));
        EXPECT_EQ(LoadRingingRecord(registry), record);
    }
    // An empty record is no record.
    ASSERT_TRUE(SaveRingingRecord(registry, RingingRecord{}));
    EXPECT_EQ(LoadRingingRecord(registry), std::nullopt);
    // Never taken for an alarm.
    CStorage storage(registry, device.clock());
    ASSERT_TRUE(SaveRingingRecord(registry, Sample()));
    EXPECT_TRUE(storage.EnumerateAlarmKeys().empty());
}

TEST(RingingRecord, StartPutsBackWhatAKilledRingingLeftAndClearsTheRecord)
{
    SimDevice device;
    IRegistry& registry = device.registry();
    // As a ringing leaves them: everything overridden, the volume forced and unmuted.
    registry.createKey(RegistryHive::LocalMachine, kTimeouts);
    registry.createKey(RegistryHive::LocalMachine, kKeyLock);
    for (const char* name : {"ACSuspendTimeout", "BattSuspendTimeout"})
        registry.setValue(RegistryHive::LocalMachine, kTimeouts, name,
                          RegistryValue::fromNumber(0));
    registry.setValue(RegistryHive::LocalMachine, kKeyLock, "AutoKey",
                      RegistryValue::fromNumber(0));
    device.simVolume().setWord(0xFFFF);
    device.simVolume().setMute(false);
    ASSERT_TRUE(SaveRingingRecord(registry, Sample()));

    // Starting with the "reinit" command line runs the restore. Each setting goes back to its
    // saved value or is deleted, the volume word and mute state come back, and the power settings
    // are reloaded once.
    CQuellorApp(device).StartUp(ClassifyCommandLine("reinit"), nullptr);

    EXPECT_EQ(registry.value(RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout"),
              RegistryValue::fromNumber(600));
    EXPECT_EQ(registry.value(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout"),
              std::nullopt);
    EXPECT_EQ(registry.value(RegistryHive::LocalMachine, kKeyLock, "AutoKey"),
              RegistryValue::fromText("on"));
    EXPECT_EQ(device.simVolume().word(), 0x1234u);
    EXPECT_TRUE(device.simVolume().isMuted());
    EXPECT_EQ(device.simPower().reloadCount(), 1);
    EXPECT_EQ(LoadRingingRecord(registry), std::nullopt);

    // The next start finds nothing to do.
    device.recorder().clear();
    // With the record gone, the restore returns false and records no action.
    EXPECT_FALSE(RestoreInterruptedRinging(device));
    EXPECT_TRUE(device.recorder().lines().empty());
}

TEST(RingingRecord, WhatCouldNotBeReadIsNotWritten)
{
    SimDevice device;
    RingingRecord record;
    // Neither the word nor the mute state was read, so the restore leaves the volume at 0x4444 and
    // records no volume line. It still returns true because a record was there.
    record.volume = RingingRecord::Volume{std::nullopt, std::nullopt};
    device.simVolume().setWord(0x4444);
    ASSERT_TRUE(SaveRingingRecord(device.registry(), record));
    EXPECT_TRUE(RestoreInterruptedRinging(device));
    EXPECT_EQ(device.simVolume().word(), 0x4444u);
    EXPECT_TRUE(device.recorder().linesStartingWith("volume").empty());
}

} // namespace
} // namespace quellor
