#include "core/Storage.h"

#include "base/Unicode.h"
#include "core/Occurrence.h"

#include <algorithm>
#include <charconv>

namespace quellor {

namespace {

constexpr RegistryHive kHive = kProgramHive;

std::string PlaylistValueName(std::size_t index)
{
    return "playlist" + std::to_string(index);
}

// The registry compares names without regard to ASCII case, and so must the test for the
// settings key ("brackwell" is the same key) and the look-up of an alarm's values.
bool SameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsSettingsSection(std::string_view name)
{
    return SameName(name, kSettingsSection);
}

// The values of one key, read in one look-up, as ReadAlarmInt and ReadAlarmString would read
// them one by one: a value of the other type is as good as missing. Sorted by name, so that a
// long playlist costs no more than a look-up per entry.
class KeyValues {
public:
    explicit KeyValues(std::vector<std::pair<std::string, RegistryValue>> values)
        : m_values(std::move(values))
    {
        std::sort(m_values.begin(), m_values.end(),
                  [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
    }

    std::size_t size() const { return m_values.size(); }

    int number(std::string_view name, int defaultValue) const
    {
        const RegistryValue* v = find(name);
        return v && v->type == RegistryType::Number ? static_cast<int>(v->number) : defaultValue;
    }

    std::string text(std::string_view name, std::string_view defaultValue) const
    {
        const RegistryValue* v = find(name);
        return v && v->type == RegistryType::String ? v->text : std::string(defaultValue);
    }

private:
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
    static bool NameLess(std::string_view a, std::string_view b)
    {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
            });
    }

    const RegistryValue* find(std::string_view name) const
    {
        auto it = std::lower_bound(m_values.begin(), m_values.end(), name,
                                   [](const auto& entry, std::string_view wanted) {
                                       return NameLess(entry.first, wanted);
                                   });
        return it != m_values.end() && SameName(it->first, name) ? &it->second : nullptr;
    }

    std::vector<std::pair<std::string, RegistryValue>> m_values;
};

} // namespace

std::string CStorage::sectionPath(std::string_view section) const
{
    std::string path(kRootKey);
    path += '\\';
    path += section;
    return path;
}

int CStorage::ReadSetting(std::string_view name, int defaultValue)
{
    return ReadAlarmInt(kSettingsSection, name, defaultValue);
}

bool CStorage::WriteSetting(std::string_view name, int value)
{
    return WriteAlarmInt(kSettingsSection, name, value);
}

int CStorage::ReadAlarmInt(std::string_view section, std::string_view name, int defaultValue)
{
    const std::string path = sectionPath(section);
    m_registry.createKey(kHive, path);
    auto v = m_registry.value(kHive, path, name);
    // A value of another type is as good as missing.
    if (!v || v->type != RegistryType::Number)
        return defaultValue;
    return static_cast<int>(v->number);
}

std::string CStorage::ReadAlarmString(std::string_view section, std::string_view name,
                                      std::string_view defaultValue)
{
    const std::string path = sectionPath(section);
    m_registry.createKey(kHive, path);
    auto v = m_registry.value(kHive, path, name);
    if (!v || v->type != RegistryType::String)
        return std::string(defaultValue);
    return v->text;
}

bool CStorage::WriteAlarmInt(std::string_view section, std::string_view name, int value)
{
    const std::string path = sectionPath(section);
    return m_registry.createKey(kHive, path) &&
           m_registry.setValue(kHive, path, name,
                               RegistryValue::fromNumber(static_cast<std::uint32_t>(value)));
}

bool CStorage::WriteAlarmString(std::string_view section, std::string_view name,
                                std::string_view value)
{
    const std::string path = sectionPath(section);
    return m_registry.createKey(kHive, path) &&
           m_registry.setValue(kHive, path, name, RegistryValue::fromText(std::string(value)));
}

bool CStorage::SaveAlarm(const CAlarm& alarm)
{
    const std::string section = alarm.GetKeyName();
    RegistryTransaction transaction(m_registry);
    bool ok = WriteAlarmInt(section, "activated", alarm.IsActivated());
    ok = WriteAlarmString(section, "message", alarm.GetMessageText()) && ok;
    ok = WriteAlarmInt(section, "random", alarm.GetRandom()) && ok;
    ok = WriteAlarmInt(section, "snooze", alarm.GetSnooze()) && ok;
    ok = WriteAlarmInt(section, "forceVolume", alarm.GetForceVolume()) && ok;
    ok = WriteAlarmInt(section, "volume", alarm.GetVolume()) && ok;
    ok = WriteAlarmString(section, "title", alarm.GetTitle()) && ok;
    ok = WriteAlarmInt(section, "vibrate", alarm.GetVibrate()) && ok;
    ok = WriteAlarmInt(section, "quiz", alarm.GetQuiz()) && ok;

    StringList playlist;
    alarm.GetPlaylist(playlist);
    for (std::size_t i = 0; i < playlist.size(); ++i)
        ok = WriteAlarmString(section, PlaylistValueName(i), playlist[i]) && ok;
    // Entries of an earlier, longer playlist stay behind the count, where nothing reads them.
    ok = WriteAlarmInt(section, "playlistCount", static_cast<int>(playlist.size())) && ok;

    ok = transaction.commit() && ok;
    return FlushStorage() && ok;
}

bool CStorage::DeleteAlarmKey(const CAlarm& alarm)
{
    bool ok = m_registry.deleteKey(kHive, sectionPath(alarm.GetKeyName()));
    return FlushStorage() && ok;
}

bool CStorage::WriteMissed(const CAlarm& alarm, std::int64_t instant)
{
    const bool ok =
        WriteAlarmString(alarm.GetKeyName(), kAlarmValueMissed, std::to_string(instant));
    return FlushStorage() && ok;
}

std::optional<std::int64_t> CStorage::ReadMissed(std::string_view key)
{
    auto v = m_registry.value(kHive, sectionPath(key), kAlarmValueMissed);
    if (!v || v->type != RegistryType::String || v->text.empty())
        return std::nullopt;
    std::int64_t instant = 0;
    const char* end = v->text.data() + v->text.size();
    const auto [ptr, ec] = std::from_chars(v->text.data(), end, instant);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return instant;
}

std::vector<std::string> CStorage::EnumerateAlarmKeys()
{
    std::vector<std::string> names;
    auto subkeys = m_registry.subkeys(kHive, kRootKey);
    if (!subkeys)
        return names;
    for (std::string& name : *subkeys) {
        // A name longer than the enumeration's buffer (in UTF-16 units) is a failure at that
        // index: skipped.
        if (Utf16Length(name) > kMaxKeyNameCharacters)
            continue;
        if (IsSettingsSection(name))
            continue;
        names.push_back(std::move(name));
    }
    return names;
}

LoadReport CStorage::LoadAlarms(const AlarmSink& insert)
{
    LoadReport report;
    // One transaction for the whole load: it sees one consistent state even while another
    // process saves, and it spares every read a check for changes.
    RegistryTransaction snapshot(m_registry);
    const TimePoint now = m_clock.now();
    const LocalTime local = BreakDownLocal(now);
    const CivilDate today{local.year, local.month, local.day};
    for (const std::string& name : EnumerateAlarmKeys()) {
        // Only a key named exactly as its record would name it is an alarm; any other would
        // be a phantom that comes back at every load.
        auto parts = ParseAlarmKeyName(name);
        if (!parts) {
            report.skippedKeys.push_back(name);
            continue;
        }
        auto alarm = std::make_unique<CAlarm>(now);
        alarm->setTimeOnDate(today, parts->secondsOfDay);
        alarm->SetWeekDays(static_cast<std::uint8_t>(parts->weekDays));

        const KeyValues stored(m_registry.values(kHive, sectionPath(name)));
        alarm->SetActivated(stored.number("activated", 0));
        alarm->SetMessageText(stored.text("message", ""));
        alarm->SetRandom(stored.number("random", 0));
        alarm->SetSnooze(stored.number("snooze", 0));
        alarm->SetVolume(stored.number("volume", 50));
        alarm->SetForceVolume(stored.number("forceVolume", 0));
        alarm->SetTitle(stored.text("title", ""));
        alarm->SetVibrate(stored.number("vibrate", 0));
        alarm->SetQuiz(stored.number("quiz", 5));

        // A damaged count is held to the number of values the key has: a negative one gives an
        // empty playlist, a huge one no more entries than could have been stored.
        int count = stored.number("playlistCount", 0);
        if (count > 0 && static_cast<std::size_t>(count) > stored.size())
            count = static_cast<int>(stored.size());
        StringList playlist;
        for (int i = 0; i < count; ++i)
            playlist.push_back(stored.text(PlaylistValueName(static_cast<std::size_t>(i)), ""));
        alarm->SetPlaylist(playlist);

        insert(std::move(alarm));
        ++report.loaded;
    }
    snapshot.commit();
    return report;
}

bool CStorage::FlushStorage()
{
    return m_registry.flush();
}

} // namespace quellor
