/*
 * Writes a RingingRecord as flat values under one key of the current user's hive, reads it back,
 * and puts the device back from it. A save replaces the whole key in one transaction. A load
 * rebuilds the settings list by index, up to the first entry that lacks its key or name text.
 * RestoreInterruptedRinging loads the record, writes back or deletes each saved value, resets the
 * volume and then deletes the key.
 */
#include "core/RingingRecord.h"

namespace quellor {

namespace {

constexpr RegistryHive kHive = RegistryHive::CurrentUser;

std::string Entry(std::size_t index, std::string_view field)
{
    // Entry(2, "key") gives "setting2.key"; an empty field gives "setting2", the name under which
    // the saved value itself is kept.
    std::string name = "setting" + std::to_string(index);
    if (!field.empty())
        name.append(".").append(field);
    return name;
}

std::optional<std::uint32_t> Number(IRegistry& registry, std::string_view name)
{
    std::optional<RegistryValue> value = registry.value(kHive, kRingingRecordKey, name);
    // A value of the other type reads as missing, so a damaged entry is left out rather than
    // misread.
    if (!value || value->type != RegistryType::Number)
        return std::nullopt;
    return value->number;
}

std::optional<std::string> Text(IRegistry& registry, std::string_view name)
{
    std::optional<RegistryValue> value = registry.value(kHive, kRingingRecordKey, name);
    if (!value || value->type != RegistryType::String)
        return std::nullopt;
    return value->text;
}

} // namespace

bool SaveRingingRecord(IRegistry& registry, const RingingRecord& record)
{
    // An empty record removes the key rather than leaving an empty one, which a load would return
    // as a record with neither part.
    if (record.empty())
        return ClearRingingRecord(registry);
    RegistryTransaction transaction(registry);
    // Deleting the key first drops the entries of an earlier, longer list; without the delete they
    // would stay beside the new ones.
    bool ok = transaction.isOpen() && registry.deleteKey(kHive, kRingingRecordKey) &&
              registry.createKey(kHive, kRingingRecordKey);
    auto set = [&](std::string_view name, const RegistryValue& value) {
        // Once one write fails, ok stays false and every later write is skipped.
        ok = ok && registry.setValue(kHive, kRingingRecordKey, name, value);
    };
    if (record.settings) {
        set("settings",
            RegistryValue::fromNumber(static_cast<std::uint32_t>(record.settings->size())));
        for (std::size_t i = 0; i < record.settings->size(); ++i) {
            const RingingRecord::SavedValue& saved = (*record.settings)[i];
            set(Entry(i, "hive"),
                RegistryValue::fromNumber(saved.hive == RegistryHive::LocalMachine ? 1 : 0));
            set(Entry(i, "key"), RegistryValue::fromText(saved.key));
            set(Entry(i, "name"), RegistryValue::fromText(saved.name));
            // A value that did not exist gets no "settingN" entry; a load reads that absence back
            // as no value, and the restore deletes it.
            if (saved.value)
                set(Entry(i, {}), *saved.value);
        }
    }
    if (record.volume) {
        set("volume", RegistryValue::fromNumber(1));
        if (record.volume->word)
            set("volume.word", RegistryValue::fromNumber(*record.volume->word));
        if (record.volume->muted)
            set("volume.muted", RegistryValue::fromNumber(*record.volume->muted ? 1 : 0));
    }
    // Any failed step leaves the transaction uncommitted.
    return ok && transaction.commit();
}

std::optional<RingingRecord> LoadRingingRecord(IRegistry& registry)
{
    // A key with no recognised values still loads as an empty record, so a restore goes on to
    // clear it.
    if (!registry.keyExists(kHive, kRingingRecordKey))
        return std::nullopt;
    RingingRecord record;
    if (std::optional<std::uint32_t> count = Number(registry, "settings")) {
        record.settings.emplace();
        // A damaged count cannot make this loop run for long: entries stop at the first gap.
        for (std::uint32_t i = 0; i < *count; ++i) {
            std::optional<std::string> key = Text(registry, Entry(i, "key"));
            std::optional<std::string> name = Text(registry, Entry(i, "name"));
            if (!key || !name)
                break;
            RingingRecord::SavedValue saved;
            // A missing hive number reads as 1, LocalMachine, the same as the struct's default.
            saved.hive = Number(registry, Entry(i, "hive")).value_or(1) == 0
                             ? RegistryHive::CurrentUser
                             : RegistryHive::LocalMachine;
            saved.key = *key;
            saved.name = *name;
            // Read without a type check, so a value of any type is restored as it was.
            saved.value = registry.value(kHive, kRingingRecordKey, Entry(i, {}));
            record.settings->push_back(std::move(saved));
        }
    }
    if (Number(registry, "volume")) {
        RingingRecord::Volume volume;
        volume.word = Number(registry, "volume.word");
        if (std::optional<std::uint32_t> muted = Number(registry, "volume.muted"))
            volume.muted = *muted != 0;
        record.volume = volume;
    }
    return record;
}

bool ClearRingingRecord(IRegistry& registry)
{
    return registry.deleteKey(kHive, kRingingRecordKey);
}

bool RestoreInterruptedRinging(IDevice& device)
{
    IRegistry& registry = device.registry();
    std::optional<RingingRecord> record = LoadRingingRecord(registry);
    if (!record)
        return false;
    if (record->settings) {
        RegistryTransaction transaction(registry);
        for (const RingingRecord::SavedValue& saved : *record->settings) {
            if (saved.value) {
                // The key is created first because it may be gone since the record was written;
                // each result is ignored, so one failure does not stop the rest.
                registry.createKey(saved.hive, saved.key);
                registry.setValue(saved.hive, saved.key, saved.name, *saved.value);
            } else {
                registry.deleteValue(saved.hive, saved.key, saved.name);
            }
        }
        transaction.commit();
        // The timeouts are reloaded and the backlight released only when registry settings were
        // put back.
        device.power().signalNamedEvent(kReloadActivityTimeoutsEvent);
        device.power().setDevicePower(kBacklightDevice, kPowerName | kPowerForce,
                                      DevicePowerState::Release);
    }
    if (record->volume) {
        if (record->volume->word)
            device.volume().setWaveOutVolume(*record->volume->word);
        if (record->volume->muted)
            device.volume().setMuted(*record->volume->muted);
    }
    // Cleared even when a step failed, so a record is restored at most once.
    ClearRingingRecord(registry);
    return true;
}

} // namespace quellor
