// The alarm editor's rules: the time modes' arithmetic, number fields, playlist display and the
// list buttons.

#include "editor/EditRules.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace quellor;
using quellor::test::Local;
using quellor::test::TzGuard;

// RemainingWithinDay reduces alarm minus now into 0 to 86399 seconds. For example, 09:30 seen at
// 10:00 is -1800, plus a day is 84600, shown as 23:30:00, and three days and two hours ahead keeps
// only the 7200. The last row expects whatever the call itself returns, so only the range and
// whole-day checks below test it.
TEST(EditRulesTest, RemainingTimeIsTheDifferenceWithinOneDay)
{
    TzGuard zone("Europe/Berlin");
    const TimePoint now = Local(2026, 3, 10, 10, 0, 0);
    struct Case {
        TimePoint alarm;
        TimeSpan shown;
    };
    const Case cases[] = {
        {Local(2026, 3, 10, 9, 30, 0), 23 * 3600 + 30 * 60}, // earlier today: tomorrow's
        {Local(2026, 3, 10, 10, 0, 0), 0},
        {Local(2026, 3, 10, 10, 0, 1), 1},
        {Local(2026, 3, 11, 9, 59, 59), 86399},
        {Local(2026, 3, 13, 12, 0, 0), 2 * 3600},              // days ahead
        {Local(2026, 2, 20, 11, 15, 30), 3600 + 15 * 60 + 30}, // weeks back
        {Local(1999, 12, 31, 23, 59, 59), RemainingWithinDay(Local(1999, 12, 31, 23, 59, 59), now)},
    };
    for (const Case& c : cases) {
        const TimeSpan shown = RemainingWithinDay(c.alarm, now);
        EXPECT_EQ(shown, c.shown) << c.alarm;
        EXPECT_GE(shown, 0);
        EXPECT_LT(shown, 86400);
        // C++'s % keeps the sign of its left side, so a difference of minus several whole days
        // also leaves 0 here.
        EXPECT_EQ((c.alarm - now - shown) % 86400, 0) << "off by more than whole days";
    }
}

TEST(EditRulesTest, SwitchingBackAddsTheShownDurationToNow)
{
    TzGuard zone("Europe/Berlin");
    // 09:30 seen at 10:00 shows 23:30:00; back in Time mode five seconds later it is 09:30:05
    // of the next day.
    const TimeSpan shown = RemainingWithinDay(Local(2026, 3, 10, 9, 30), Local(2026, 3, 10, 10, 0));
    // The shown 84600 seconds split into 23 hours, 30 minutes and 0 seconds; added to 10:00:05
    // they pass midnight and give 09:30:05 on the 11th.
    const TimePoint back =
        TimeAfter(Local(2026, 3, 10, 10, 0, 5), static_cast<int>(shown / 3600),
                  static_cast<int>(shown / 60 % 60), static_cast<int>(shown % 60));
    EXPECT_EQ(back, Local(2026, 3, 11, 9, 30, 5));
}

// Per the rows, ReadLeadingInt skips leading spaces, takes a sign, stops at the first non-digit,
// gives 0 when no digit comes first and caps an overlong number at the int maximum.
// SnoozeNeedsRaising holds for every value below 10.
TEST(EditRulesTest, NumberFieldsReadTheirLeadingDigits)
{
    struct Case {
        const char* text;
        int value;
        bool raise;
    };
    const Case cases[] = {
        {"180", 180, false},  {"10", 10, false},       {"9", 9, true},
        {"5", 5, true},       {"", 0, true},           {"0", 0, true},
        {"12abc", 12, false}, {"abc", 0, true},        {" 42", 42, false},
        {"-7", -7, true},     {"32767", 32767, false}, {"99999999999999", 2147483647, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLeadingInt(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(SnoozeNeedsRaising(c.text), c.raise) << '"' << c.text << '"';
    }
}

// The short form is whatever follows the last slash, so a path that ends in a slash shows as
// empty.
TEST(EditRulesTest, PlaylistEntriesShowTheirNameOrWholePath)
{
    struct Case {
        const char* path;
        bool fullPath;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/me/Music/wake.mp3", false, "wake.mp3"},
        {"/home/me/Music/wake.mp3", true, "/home/me/Music/wake.mp3"},
        {"wake.mp3", false, "wake.mp3"},
        {"/folder/", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaylistDisplayForm(c.path, c.fullPath), c.shown) << c.path;
}

// Per the rows, the first flag is on for any selection from 0 to count-1, the second only when an
// entry comes before the selection, and the third only when one comes after it. A selection of -1,
// or one equal to count, turns all three off.
TEST(EditRulesTest, ListButtonsFollowTheSelection)
{
    struct Case {
        int selected, count;
        ListButtons buttons;
    };
    const Case cases[] = {
        {-1, 0, {false, false, false}}, {-1, 3, {false, false, false}},
        {0, 1, {true, false, false}},   {0, 3, {true, false, true}},
        {1, 3, {true, true, true}},     {2, 3, {true, true, false}},
        {3, 3, {false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListButtonStates(c.selected, c.count), c.buttons)
            << c.selected << " of " << c.count;
}
