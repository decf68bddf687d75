/*
 * Checks the alarm record and the list that holds records: what a new record holds, how its time
 * and week days make its key name, how its playlist is played and shuffled, and how the list
 * finds, orders and removes records and tells whether a time would clash with one. Records are
 * made for 16 December 2026 under a fixed local zone, so the seconds of the day do not depend on
 * the zone of the computer running the tests.
 */
#include "core/Alarm.h"
#include "core/AlarmList.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace quellor;
using quellor::test::Local;
using quellor::test::TzGuard;

namespace {

// Week-day bits: the days value is a mask, so Mon | Tue is 3 and 127 sets all seven bits.
constexpr std::uint8_t Mon = 1, Tue = 2;

std::unique_ptr<CAlarm> MakeAlarm(int h, int m, int s, std::uint8_t days)
{
    // Only the date of construction is kept; setTimeOnDate replaces 12:00 with the time asked for.
    auto alarm = std::make_unique<CAlarm>(Local(2026, 12, 16, 12, 0));
    alarm->setTimeOnDate({2026, 12, 16}, h * 3600 + m * 60 + s);
    alarm->SetWeekDays(days);
    return alarm;
}

class AlarmTest : public ::testing::Test {
protected:
    TzGuard tz{"Europe/Berlin"};
};

} // namespace

TEST_F(AlarmTest, NewRecordDefaults)
{
    CAlarm alarm(Local(2026, 12, 16, 7, 45, 12));
    // The seconds of the day come from the time of construction: 7 * 3600 + 45 * 60 + 12 = 27912.
    EXPECT_EQ(alarm.GetSecondsOfDay(), 7 * 3600 + 45 * 60 + 12);
    EXPECT_EQ(alarm.GetWeekDays(), 0);
    EXPECT_EQ(alarm.IsActivated(), 1);
    EXPECT_EQ(alarm.GetVibrate(), 1);
    EXPECT_EQ(alarm.GetRandom(), 1);
    EXPECT_EQ(alarm.GetForceVolume(), 0);
    EXPECT_EQ(alarm.GetVolume(), 50);
    EXPECT_EQ(alarm.GetSnooze(), 180);
    EXPECT_EQ(alarm.GetQuiz(), 5);
    EXPECT_EQ(alarm.GetNextSound(), "");
}

TEST_F(AlarmTest, KeyNames)
{
    // The key name is the seconds of the day times 128 plus the days: 27000 * 128 + 31 = 3456031,
    // and 86399 * 128 + 127 = 11059199.
    EXPECT_EQ(MakeAlarm(7, 30, 0, 31)->GetKeyName(), "3456031");
    EXPECT_EQ(MakeAlarm(0, 0, 0, 0)->GetKeyName(), "0");
    EXPECT_EQ(MakeAlarm(23, 59, 59, 127)->GetKeyName(), "11059199");
}

TEST_F(AlarmTest, NextSoundCyclesThroughThePlaylist)
{
    auto alarm = MakeAlarm(7, 0, 0, 0);
    alarm->SetPlaylist({"/a.mp3"});
    EXPECT_EQ(alarm->GetNextSound(), "/a.mp3");
    EXPECT_EQ(alarm->GetNextSound(), "/a.mp3");

    alarm->SetPlaylist({"/a.mp3", "/b.mp3", "/c.mp3"});
    alarm->ResetPlayPosition();
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i)
        played.push_back(alarm->GetNextSound());
    EXPECT_EQ(played, (StringList{"/a.mp3", "/b.mp3", "/c.mp3", "/a.mp3"}));

    // A shorter playlist must not leave the cursor past its end.
    alarm->SetPlaylist({"/x.mp3"});
    // After four draws on three entries the cursor stands at the second entry, past the end of
    // this one-entry list, and the draw still gives its only entry.
    EXPECT_EQ(alarm->GetNextSound(), "/x.mp3");
}

TEST_F(AlarmTest, RuntimeRandomMatchesTheRuntimeLibrary)
{
    RuntimeRandom random(1);
    std::vector<int> drawn;
    for (int i = 0; i < 5; ++i)
        drawn.push_back(random.next());
    // Seed 1 always gives this sequence, the draws the shuffle test below relies on.
    EXPECT_EQ(drawn, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST_F(AlarmTest, ShuffleFillsTheDrawnEmptySlot)
{
    auto alarm = MakeAlarm(7, 0, 0, 0);
    alarm->SetPlaylist({"a", "b", "c"});
    // Seed 1 draws 41, 18467, 6334: a to the third empty slot, b to the second, c to the first.
    alarm->ShufflePlaylist(1);
    StringList order;
    alarm->GetPlaylist(order);
    EXPECT_EQ(order, (StringList{"c", "b", "a"}));

    // Any seed gives a permutation; over many seeds every entry reaches every place.
    StringList ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(std::to_string(i));
    std::set<std::pair<std::string, std::size_t>> placed;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        alarm->SetPlaylist(ten);
        alarm->ShufflePlaylist(seed * 7919);
        alarm->GetPlaylist(order);
        StringList sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, ten);
        for (std::size_t i = 0; i < order.size(); ++i)
            placed.insert({order[i], i});
    }
    // 10 entries in 10 places give 100 pairs, so every entry reached every place at least once.
    EXPECT_EQ(placed.size(), 100u);

    // An empty list and a one-entry list come out of the shuffle unchanged.
    for (StringList small : {StringList{}, StringList{"only"}}) {
        alarm->SetPlaylist(small);
        alarm->ShufflePlaylist(12345);
        alarm->GetPlaylist(order);
        EXPECT_EQ(order, small);
    }
}

TEST_F(AlarmTest, ConflictTest)
{
    CAlarmList list;
    CAlarm* oneShot = list.add(MakeAlarm(8, 0, 0, 0));
    CAlarm* monday = list.add(MakeAlarm(9, 0, 0, Mon));
    list.add(MakeAlarm(10, 0, 0, Mon | Tue))->SetActivated(0); // deactivated still blocks

    struct Case {
        int h, m, s;
        unsigned days;
        const CAlarm* editing;
        bool conflict;
    } cases[] = {
        {8, 0, 0, 0, nullptr, true},                                    // one-shot against one-shot
        {8, 0, 0, Mon, nullptr, true},                                  // week day against one-shot
        {9, 0, 0, 0, nullptr, true},                                    // one-shot against Monday
        {9, 0, 0, Tue, nullptr, false},                                 // Tuesday against Monday
        {9, 0, 1, Mon, nullptr, false},                                 // a second later
        {9, 0, 0, Mon, monday, false},                                  // the record itself
        {8, 0, 0, 0, oneShot, false},   {10, 0, 0, Tue, nullptr, true}, // deactivated record
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.hasConflict(c.h * 3600 + c.m * 60 + c.s, c.days, c.editing), c.conflict)
            << c.h << ':' << c.m << ':' << c.s << " days " << c.days;
    // The record at 09:00 on Mondays clashes with a point in time years later on the same weekday
    // and time, so the date does not keep the two apart.
    EXPECT_TRUE(list.hasConflict(Local(2030, 1, 1, 9, 0), Mon, nullptr));
}

TEST_F(AlarmTest, ListOwnsAndFindsRecords)
{
    CAlarmList list;
    list.add(MakeAlarm(7, 30, 0, 31));
    CAlarm* first = list.insertAt(0, MakeAlarm(6, 0, 0, 0));
    EXPECT_EQ(list.at(0), first);
    EXPECT_EQ(list.findByKeyName("3456031"), list.at(1));
    EXPECT_EQ(list.findByKeyName("1"), nullptr);
    EXPECT_EQ(list.indexOf(first), 0u);
    list.removeAt(0);
    EXPECT_EQ(list.count(), 1u);
    // With one record left, index 5 is out of range.
    list.removeAt(5); // out of range: nothing happens
    EXPECT_EQ(list.count(), 1u);
    // At an index past the end, at gives null rather than a record.
    EXPECT_EQ(list.at(1), nullptr);
}
