#pragma once

#include "core/Alarm.h"
#include "core/RegistryLayout.h"
#include "platform/api/Clock.h"
#include "platform/api/Registry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellor {

// Settings, and the defaults that a missing one reads as.
inline constexpr std::string_view kSettingLanguage = "language";
inline constexpr std::string_view kSettingBgColor = "bgColor";
inline constexpr std::string_view kSettingDoubleClick = "doubleClick";
inline constexpr std::string_view kSettingFullPath = "fullPath";
inline constexpr std::string_view kSettingEndSound = "endSound";
inline constexpr int kDefaultBgColor = 15116940; // red 140, green 170, blue 230

// Kept with an alarm's values: the last instant it was due and did not ring, as decimal seconds
// since 1970.
inline constexpr std::string_view kAlarmValueMissed = "missed";

// The longest key name the enumeration takes, as its name buffer allows.
inline constexpr std::size_t kMaxKeyNameCharacters = 254;

// What LoadAlarms found besides the records it handed over.
struct LoadReport {
    std::size_t loaded = 0;
    // Keys below the root whose names are not an alarm's key name (another program's, damaged,
    // or written by hand): left where they are and not loaded.
    std::vector<std::string> skippedKeys;
};

// The program's settings and alarms in the registry. Each operation opens the keys it needs and
// is done when it returns; nothing is kept between calls.
class CStorage {
public:
    CStorage(IRegistry& registry, const IClock& clock) : m_registry(registry), m_clock(clock) {}

    int ReadSetting(std::string_view name, int defaultValue);
    bool WriteSetting(std::string_view name, int value);

    int ReadAlarmInt(std::string_view section, std::string_view name, int defaultValue);
    std::string ReadAlarmString(std::string_view section, std::string_view name,
                                std::string_view defaultValue);
    bool WriteAlarmInt(std::string_view section, std::string_view name, int value);
    bool WriteAlarmString(std::string_view section, std::string_view name, std::string_view value);

    // Writes one record under its key name and makes it durable. The values are written as one
    // commit: an interrupted save leaves the earlier state of the key, never half of each.
    bool SaveAlarm(const CAlarm& alarm);
    // Removes the record's key with all its values.
    bool DeleteAlarmKey(const CAlarm& alarm);
    // Keeps the last instant the record was due and did not ring, durably.
    bool WriteMissed(const CAlarm& alarm, std::int64_t instant);
    // The instant kept for the alarm with this key name; nothing when there is none or it is
    // not a number.
    std::optional<std::int64_t> ReadMissed(std::string_view key);

    using AlarmSink = std::function<void(std::unique_ptr<CAlarm>)>;
    // Reads every alarm key into a new record and hands it to `insert`, in enumeration order.
    LoadReport LoadAlarms(const AlarmSink& insert);
    // The name of every key below the root except the settings key, in whatever case.
    std::vector<std::string> EnumerateAlarmKeys();
    bool FlushStorage();

    IRegistry& registry() { return m_registry; }

private:
    std::string sectionPath(std::string_view section) const;

    IRegistry& m_registry;
    const IClock& m_clock;
};

} // namespace quellor
