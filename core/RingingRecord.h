#pragma once

#include "platform/api/Device.h"
#include "platform/api/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellor {

// What a ringing alarm is about to change on the device, written to the store before it changes
// anything, so that a start after the program was killed while an alarm rang (SIGKILL, a crash,
// a power cut) can put the device back: the registry values the power manager overrides (the
// suspend timeouts and the key-lock options) and a forced volume with its mute switch.
//
// The record lives beside the program's key, not below it, so that it is never taken for an
// alarm nor exported with them.
struct RingingRecord {
    // One registry value as it was; no value means it did not exist and goes again.
    struct SavedValue {
        RegistryHive hive = RegistryHive::LocalMachine;
        std::string key;
        std::string name;
        std::optional<RegistryValue> value;
        bool operator==(const SavedValue&) const = default;
    };
    // The sound device as it was; what could not be read is not put back.
    struct Volume {
        std::optional<std::uint32_t> word;
        std::optional<bool> muted;
        bool operator==(const Volume&) const = default;
    };

    std::optional<std::vector<SavedValue>> settings; // present while they are overridden
    std::optional<Volume> volume;                    // present while the volume is forced

    bool empty() const { return !settings && !volume; }
    bool operator==(const RingingRecord&) const = default;
};

inline constexpr std::string_view kRingingRecordKey = "Software\\Brackwell\\Quellor Ringing";

// Writes the record in one durable commit, replacing any earlier one; an empty record clears it.
bool SaveRingingRecord(IRegistry& registry, const RingingRecord& record);
// The stored record, or nothing when there is none. Entries that cannot be read are left out.
std::optional<RingingRecord> LoadRingingRecord(IRegistry& registry);
bool ClearRingingRecord(IRegistry& registry);

// Puts back what a ringing alarm of an earlier run left changed: the stored registry values (and
// tells the power manager to reload its timeouts and gives the backlight free), the volume and
// the mute switch; then clears the record. The caller makes sure that no ringing alarm of a
// running instance holds the record. True when there was a record.
bool RestoreInterruptedRinging(IDevice& device);

} // namespace quellor
