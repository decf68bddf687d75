/*
 * Tests CStorage, which keeps alarms and settings under the root key in the current user's hive of
 * a simulated registry. Each alarm is a subkey named by its key number; saving writes its values
 * in a fixed order and then flushes, and loading reads each key with one values() call. Settings
 * sit in the subkey "Brackwell" in any letter case and never count as an alarm. Names that are not
 * the exact form of a key number are skipped and reported, and values of the wrong type or of
 * absurd size fall back to defaults. RecordingRegistry wraps the device registry so a test can see
 * the order of reads and writes.
 */
#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace quellor;
using quellor::test::Local;
using quellor::test::TzGuard;

namespace {

// kRootKey as a std::string, so subkey paths can be built with +.
const std::string kRoot(kRootKey);
constexpr RegistryHive HKCU = RegistryHive::CurrentUser;

// Passes every call on to a real registry and notes the value names read and written, so that
// a test can see the order of the operations.
class RecordingRegistry final : public IRegistry {
public:
    // Only value reads, value writes and flushes are noted; values() notes "<all>" and flush()
    // notes "<flush>", so the write list shows where the flush falls.
    explicit RecordingRegistry(IRegistry& inner) : m_inner(inner) {}
    std::vector<std::string> reads, writes;

    bool createKey(RegistryHive h, std::string_view p) override { return m_inner.createKey(h, p); }
    bool keyExists(RegistryHive h, std::string_view p) override { return m_inner.keyExists(h, p); }
    std::optional<std::vector<std::string>> subkeys(RegistryHive h, std::string_view p) override
    {
        return m_inner.subkeys(h, p);
    }
    std::optional<RegistryValue> value(RegistryHive h, std::string_view p,
                                       std::string_view n) override
    {
        reads.emplace_back(n);
        return m_inner.value(h, p, n);
    }
    std::vector<std::pair<std::string, RegistryValue>> values(RegistryHive h,
                                                              std::string_view p) override
    {
        reads.emplace_back("<all>");
        return m_inner.values(h, p);
    }
    bool setValue(RegistryHive h, std::string_view p, std::string_view n,
                  const RegistryValue& v) override
    {
        writes.emplace_back(n);
        return m_inner.setValue(h, p, n, v);
    }
    bool deleteValue(RegistryHive h, std::string_view p, std::string_view n) override
    {
        return m_inner.deleteValue(h, p, n);
    }
    bool deleteKey(RegistryHive h, std::string_view p) override { return m_inner.deleteKey(h, p); }
    bool beginTransaction() override { return m_inner.beginTransaction(); }
    bool commitTransaction() override { return m_inner.commitTransaction(); }
    void rollbackTransaction() override { m_inner.rollbackTransaction(); }
    bool flush() override
    {
        writes.emplace_back("<flush>");
        return m_inner.flush();
    }
    std::string problem() const override { return m_inner.problem(); }

private:
    IRegistry& m_inner;
};

class StorageTest : public ::testing::Test {
protected:
    // Wednesday 16 December 2026, 12:00 in the Berlin zone set by tz.
    StorageTest() { device.simClock().set(Local(2026, 12, 16, 12, 0)); }

    std::vector<std::unique_ptr<CAlarm>> Load()
    {
        std::vector<std::unique_ptr<CAlarm>> loaded;
        storage.LoadAlarms([&](std::unique_ptr<CAlarm> a) { loaded.push_back(std::move(a)); });
        return loaded;
    }
    std::optional<RegistryValue> Value(const std::string& key, const std::string& name)
    {
        return device.registry().value(HKCU, kRoot + "\\" + key, name);
    }

    TzGuard tz{"Europe/Berlin"};
    SimDevice device;
    CStorage storage{device.registry(), device.clock()};
};

// 07:30 on Monday to Friday (mask 31), so the key name is 27000 * 128 + 31 = 3456031.
std::unique_ptr<CAlarm> WeekdayAlarm(TimePoint now)
{
    auto alarm = std::make_unique<CAlarm>(now);
    alarm->setTimeOnDate({2026, 12, 16}, 7 * 3600 + 30 * 60);
    alarm->SetWeekDays(31);
    alarm->SetTitle("Arbeit ☀");
    alarm->SetMessageText("Aufstehen!\nJetzt.");
    alarm->SetPlaylist({"/home/me/Musik/erste.ogg", "/home/me/Musik/zweite.mp3"});
    alarm->SetVibrate(0);
    alarm->SetQuiz(3);
    return alarm;
}

} // namespace

TEST_F(StorageTest, SaveWritesTheLayoutInOrderAndLoadsItBack)
{
    RecordingRegistry recording(device.registry());
    CStorage recorded(recording, device.clock());
    auto alarm = WeekdayAlarm(device.clock().now());
    ASSERT_TRUE(recorded.SaveAlarm(*alarm));
    // Fixed fields come first, then one playlistN per entry, then playlistCount, then the flush.
    EXPECT_EQ(recording.writes,
              (std::vector<std::string>{"activated", "message", "random", "snooze", "forceVolume",
                                        "volume", "title", "vibrate", "quiz", "playlist0",
                                        "playlist1", "playlistCount", "<flush>"}));
    EXPECT_EQ(Value("3456031", "playlistCount"), RegistryValue::fromNumber(2));
    EXPECT_EQ(Value("3456031", "playlist1"), RegistryValue::fromText("/home/me/Musik/zweite.mp3"));
    EXPECT_EQ(Value("3456031", "title"), RegistryValue::fromText("Arbeit ☀"));

    auto loaded = [&] {
        std::vector<std::unique_ptr<CAlarm>> out;
        recorded.LoadAlarms([&](std::unique_ptr<CAlarm> a) { out.push_back(std::move(a)); });
        return out;
    }();
    // The load reads each alarm's key in one look-up, however many values and entries it has.
    EXPECT_EQ(recording.reads, (std::vector<std::string>{"<all>"}));
    ASSERT_EQ(loaded.size(), 1u);
    const CAlarm& back = *loaded[0];
    EXPECT_EQ(back.GetKeyName(), "3456031");
    EXPECT_EQ(back.GetTime(), Local(2026, 12, 16, 7, 30)) << "today's date at the stored time";
    EXPECT_EQ(back.GetTitle(), alarm->GetTitle());
    EXPECT_EQ(back.GetMessageText(), alarm->GetMessageText());
    EXPECT_EQ(back.GetVibrate(), 0);
    // random was never set, yet the new alarm saves 1; a key that lacks the value loads 0, as the
    // next test shows.
    EXPECT_EQ(back.GetRandom(), 1);
    EXPECT_EQ(back.GetQuiz(), 3);
    StringList playlist;
    back.GetPlaylist(playlist);
    EXPECT_EQ(playlist, (StringList{"/home/me/Musik/erste.ogg", "/home/me/Musik/zweite.mp3"}));
}

TEST_F(StorageTest, MissingValuesReadAsLoadDefaults)
{
    // A key holding only activated and a title stands for any record whose other values are
    // missing.
    IRegistry& reg = device.registry();
    ASSERT_TRUE(reg.createKey(HKCU, kRoot + "\\3456031"));
    ASSERT_TRUE(reg.setValue(HKCU, kRoot + "\\3456031", "activated", RegistryValue::fromNumber(1)));
    // Names are matched without regard to case, as the registry matches them.
    ASSERT_TRUE(reg.setValue(HKCU, kRoot + "\\3456031", "TITLE", RegistryValue::fromText("Früh")));
    auto loaded = Load();
    ASSERT_EQ(loaded.size(), 1u);
    CAlarm& a = *loaded[0];
    EXPECT_EQ(a.IsActivated(), 1);
    EXPECT_EQ(a.GetTitle(), "Früh");
    // The load defaults: volume 50 and quiz 5; the other fields are zero or empty.
    EXPECT_EQ(a.GetVolume(), 50);
    EXPECT_EQ(a.GetQuiz(), 5);
    EXPECT_EQ(a.GetSnooze(), 0);
    EXPECT_EQ(a.GetVibrate(), 0);
    EXPECT_EQ(a.GetRandom(), 0);
    EXPECT_EQ(a.GetForceVolume(), 0);
    EXPECT_EQ(a.GetNextSound(), "");
}

TEST_F(StorageTest, SettingsKeyIsCreatedByReadingButHoldsOnlyWhatIsWritten)
{
    // A read returns the given default and does not store it.
    EXPECT_EQ(storage.ReadSetting(kSettingLanguage, 1000), 1000);
    EXPECT_TRUE(storage.WriteSetting(kSettingLanguage, 1000));
    EXPECT_EQ(storage.ReadSetting(kSettingBgColor, kDefaultBgColor), kDefaultBgColor);
    // The settings key holds only the written language value; the bgcolor read left nothing
    // behind.
    auto values = device.registry().values(HKCU, kRoot + "\\Brackwell");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, "language");
    EXPECT_EQ(values[0].second, RegistryValue::fromNumber(1000));
    EXPECT_TRUE(Load().empty()) << "the settings key is never an alarm";
    EXPECT_EQ(storage.EnumerateAlarmKeys(), std::vector<std::string>{});
}

// Saving three entries and then one rewrites playlist0 and the count. playlist1 and playlist2 stay
// in the key, but the load reads only as many entries as playlistCount gives.
TEST_F(StorageTest, ShorterPlaylistLeavesOldEntriesThatAreNeverRead)
{
    auto alarm = WeekdayAlarm(device.clock().now());
    alarm->SetPlaylist({"/a", "/b", "/c"});
    ASSERT_TRUE(storage.SaveAlarm(*alarm));
    alarm->SetPlaylist({"/z"});
    ASSERT_TRUE(storage.SaveAlarm(*alarm));
    EXPECT_EQ(Value("3456031", "playlist2"), RegistryValue::fromText("/c"));
    auto loaded = Load();
    StringList playlist;
    loaded.at(0)->GetPlaylist(playlist);
    EXPECT_EQ(playlist, StringList{"/z"});
}

TEST_F(StorageTest, DeleteRemovesTheKeyWithItsValues)
{
    auto alarm = WeekdayAlarm(device.clock().now());
    ASSERT_TRUE(storage.SaveAlarm(*alarm));
    ASSERT_TRUE(storage.DeleteAlarmKey(*alarm));
    EXPECT_FALSE(device.registry().keyExists(HKCU, kRoot + "\\3456031"));
    EXPECT_TRUE(Load().empty());
    EXPECT_TRUE(storage.DeleteAlarmKey(*alarm)) << "deleting a missing key is not a failure";
}

// Keys and values that this program never writes but that a damaged store or a hand-edited
// import can hold: none may crash the load, and nothing is lost. A key is an alarm only under
// the very name its record would give it; any other name would load as a record that can be
// neither saved over its key nor delete it.
TEST_F(StorageTest, ForeignKeysAndDamagedValues)
{
    IRegistry& reg = device.registry();
    auto put = [&](const std::string& key, const std::string& name, RegistryValue v) {
        ASSERT_TRUE(reg.createKey(HKCU, kRoot + "\\" + key));
        ASSERT_TRUE(reg.setValue(HKCU, kRoot + "\\" + key, name, v));
    };
    // None of these is the exact decimal text of a number below 11059200, so each must be skipped
    // and reported, and its key must be left in place.
    const std::vector<std::string> notKeyNames = {
        "abc",      // not a number
        "..",       // not a number either
        "11059200", // 24:00:00
        "-5",       // negative
        "+5",       // a sign
        " 5",       // a blank
        "007",      // leading zeros
        "5x",       // more after the number
    };
    for (const std::string& name : notKeyNames)
        put(name, "activated", RegistryValue::fromNumber(1));
    // Key 128 is a one-shot alarm at 00:00:01 (1 * 128 + 0 days); its two values of the wrong type
    // load as the defaults.
    put("128", "volume", RegistryValue::fromText("loud"));              // wrong type
    put("128", "title", RegistryValue::fromNumber(7));                  // wrong type
    // The count is far above the entries present, and only playlist0 exists; the checks below
    // allow at most two entries, the first being /only.ogg.
    put("256", "playlistCount", RegistryValue::fromNumber(0x7FFFFFFF)); // absurd count
    put("256", "playlist0", RegistryValue::fromText("/only.ogg"));
    // 0xFFFFFFFF read as a signed count is -1, which must yield an empty playlist.
    put("384", "playlistCount", RegistryValue::fromNumber(0xFFFFFFFF));    // -1
    // This over-long name must appear neither among the loaded alarms nor among the skipped keys,
    // as the checks below require.
    put(std::string(255, 'k'), "activated", RegistryValue::fromNumber(1)); // over-long name

    std::vector<std::unique_ptr<CAlarm>> loaded;
    LoadReport report =
        storage.LoadAlarms([&](std::unique_ptr<CAlarm> a) { loaded.push_back(std::move(a)); });
    // Both lists are sorted, so the check does not depend on the order in which keys are
    // enumerated.
    std::vector<std::string> skipped = report.skippedKeys, expected = notKeyNames;
    std::sort(skipped.begin(), skipped.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(skipped, expected);
    std::map<std::string, CAlarm*> byKey;
    for (auto& a : loaded)
        byKey[a->GetKeyName()] = a.get();
    // Exactly keys 128, 256 and 384 load.
    ASSERT_EQ(byKey.size(), 3u);
    CAlarm* wrongTypes = byKey.at("128");
    EXPECT_EQ(wrongTypes->GetVolume(), 50);
    EXPECT_EQ(wrongTypes->GetTitle(), "");
    StringList playlist;
    byKey.at("256")->GetPlaylist(playlist);
    EXPECT_LE(playlist.size(), 2u);
    EXPECT_EQ(playlist.at(0), "/only.ogg");
    // The list still holds key 256's entries here, and the check expects it to end up empty.
    byKey.at("384")->GetPlaylist(playlist);
    EXPECT_TRUE(playlist.empty());
    // The foreign keys are still there.
    for (const std::string& name : notKeyNames)
        EXPECT_TRUE(reg.keyExists(HKCU, kRoot + "\\" + name)) << name;
}

// The registry ignores case, so the settings key written in any case is the settings key, never
// an alarm at 00:00.
TEST_F(StorageTest, TheSettingsKeyInAnyCaseIsNoAlarm)
{
    // Each round deletes the root, so only the one spelling exists; it must count neither as an
    // alarm key nor as a skipped key.
    for (const char* spelling : {"Brackwell", "brackwell", "BRACKWELL", "bRACKWELl"}) {
        ASSERT_TRUE(device.registry().deleteKey(HKCU, kRoot));
        ASSERT_TRUE(device.registry().createKey(HKCU, kRoot + "\\" + spelling));
        EXPECT_TRUE(storage.EnumerateAlarmKeys().empty()) << spelling;
        const LoadReport report = storage.LoadAlarms([](std::unique_ptr<CAlarm>) {});
        EXPECT_EQ(report.loaded, 0u) << spelling;
        EXPECT_TRUE(report.skippedKeys.empty()) << spelling;
    }
}

TEST_F(StorageTest, NoRootKeyMeansNoAlarms)
{
    // With no root key, enumeration yields nothing and must not create the root.
    EXPECT_TRUE(storage.EnumerateAlarmKeys().empty());
    EXPECT_FALSE(device.registry().keyExists(HKCU, kRoot)) << "enumerating creates nothing";
}
