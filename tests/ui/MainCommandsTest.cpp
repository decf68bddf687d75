// The main window's add and edit commands and the double-click that edits: what the editor's
// OK and Cancel leave in the list, in the store and in the scheduled starts.

#include "resources/ResourceIds.h"
#include "testing/TestSupport.h"
#include "testing/qt/GuiTestSupport.h"
#include "ui/editor/EditAlarm.h"
#include "ui/main/MainDialog.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>

using namespace quellor;
using quellor::test::Local;

namespace {

// 07:30 as seconds of the day: 27000.
constexpr int kSevenThirty = 7 * 3600 + 30 * 60;

// On Wednesday 16 December 2026 at 06:00 in Berlin.
class MainCommandsTest : public test::GuiTest {
protected:
    MainCommandsTest() { device.simClock().set(Local(2026, 12, 16, 6, 0, 0)); }

    // Stores an alarm at a time of day on week days and gives its key name.
    std::string Store(int secondsOfDay, unsigned days, bool active, const std::string& title)
    {
        // Going by the keys the tests expect, a key name is seconds of the day × 128 plus the
        // week-day mask. 07:30 on days 31 gives 27000 × 128 + 31 = 3456031.
        CAlarm alarm(device.clock().now());
        alarm.setTimeOnDate({2026, 12, 16}, secondsOfDay);
        alarm.SetWeekDays(static_cast<std::uint8_t>(days));
        alarm.SetActivated(active ? 1 : 0);
        alarm.SetTitle(title);
        // Each stored alarm has a sound, so the editor has no missing-sound question to ask about
        // it.
        alarm.SetPlaylist({"/x/wake.mp3"});
        app.storage().SaveAlarm(alarm);
        return alarm.GetKeyName();
    }

    // Runs the main window; `script` plays the user in it, `editor` in the editor it opens.
    void Run(const std::function<void(CMainDialog&)>& script,
             const std::function<void(CDialog&)>& editor = {})
    {
        CMainDialog window(context);
        // The main window's script runs first. Any editor it opens takes the next queued
        // expectation, which is queued right after it. The window is ended with IDOK if the script
        // leaves it open, so DoModal returns.
        modal.expect([&](CDialog&) {
            script(window);
            if (!window.IsEnded())
                window.EndDialog(IDOK);
        });
        if (editor)
            modal.expect(editor);
        window.DoModal();
    }

    std::vector<std::string> Keys() { return app.storage().EnumerateAlarmKeys(); }
    std::vector<std::string> Scheduled()
    {
        std::vector<std::string> keys;
        // Only time-triggered notifications count, and their trigger arguments hold the alarm's
        // key. The keys are sorted so that they compare in a fixed order.
        for (const NotificationInfo& n : device.simNotifications().all()) {
            if (n.trigger.type == NotificationTrigger::Type::Time)
                keys.push_back(n.trigger.arguments);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    test::TzGuard tz{"Europe/Berlin"};
};

void SetTime(CDialog& editor, int hour, int minute)
{
    editor.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->setTime(QTime(hour, minute));
}

TEST_F(MainCommandsTest, AddThenCancelChangesNothing)
{
    const std::string work = Store(kSevenThirty, 31, true, "Work");
    Run([&](CMainDialog& w) { w.SendCommand(IDC_ADD); },
        [](CDialog& editor) {
            editor.GetDlgItemAs<QLineEdit>(IDC_TITLE)->setText("never");
            editor.SendCommand(IDCANCEL);
        });
    EXPECT_EQ(Keys(), std::vector<std::string>{work});
    // Two modal runs are expected: the main window and the editor.
    EXPECT_EQ(modal.runs().size(), 2u);
}

TEST_F(MainCommandsTest, AddThenOkStoresAnActiveAlarmAndListsIt)
{
    std::string key;
    Run(
        [&](CMainDialog& w) {
            w.SendCommand(IDC_ADD);
            ASSERT_EQ(w.list().GetItemCount(), 1);
            CAlarm* added = w.list().GetAlarm(w.list().GetCurrentItem());
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->GetTitle(), "Tea");
            EXPECT_EQ(added->IsActivated(), 1);
            key = added->GetKeyName();
        },
        [](CDialog& editor) {
            editor.GetDlgItemAs<QLineEdit>(IDC_TITLE)->setText("Tea");
            SetTime(editor, 16, 0);
            editor.SendCommand(IDOK); // no sound: the question's default goes on
        });
    // A new alarm at 16:00 with no week days gets 57600 × 128 = 7372800.
    EXPECT_EQ(key, std::to_string(16 * 3600 * 128));
    EXPECT_EQ(Keys(), std::vector<std::string>{key});
    EXPECT_EQ(app.storage().ReadAlarmInt(key, "activated", -1), 1);
    EXPECT_EQ(Scheduled(), std::vector<std::string>{key});
}

TEST_F(MainCommandsTest, EditingADeactivatedAlarm)
{
    struct Case {
        int result;
        int activated;
        int hour;
    };
    // OK turns a deactivated alarm on and schedules it; Cancel leaves it off and unscheduled. The
    // hours differ because the second case's alarm is stored beside the first one, and equal hours
    // with equal days would give equal keys.
    for (const Case c : {Case{IDOK, 1, 7}, Case{IDCANCEL, 0, 8}}) {
        SCOPED_TRACE(c.result);
        const std::string key = Store(c.hour * 3600, 31, false, "Work");
        Run(
            [&](CMainDialog& w) {
                // The list holds both cases' alarms in the second pass, so the row is found by
                // key.
                for (int i = 0; i < w.list().GetItemCount(); ++i) {
                    if (w.list().GetAlarm(i)->GetKeyName() == key)
                        w.list().SetCurrentItem(i);
                }
                w.SendCommand(IDC_EDIT);
            },
            [&](CDialog& editor) { editor.SendCommand(c.result); });
        // OK leaves it active; Cancel leaves it as it was, stored under its key all the same.
        const std::vector<std::string> keys = Keys();
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1);
        EXPECT_EQ(app.storage().ReadAlarmInt(key, "activated", -1), c.activated);
        const std::vector<std::string> scheduled = Scheduled();
        EXPECT_EQ(std::count(scheduled.begin(), scheduled.end(), key), c.activated);
    }
}

TEST_F(MainCommandsTest, CancellingTheEditOfAnActiveAlarmKeepsItActiveAndScheduled)
{
    const std::string key = Store(kSevenThirty, 31, true, "Work");
    Run([&](CMainDialog& w) { w.SendCommand(IDC_EDIT); },
        [](CDialog& editor) {
            SetTime(editor, 9, 0);
            editor.SendCommand(IDCANCEL);
        });
    EXPECT_EQ(Keys(), std::vector<std::string>{key});
    EXPECT_EQ(app.storage().ReadAlarmInt(key, "activated", -1), 1);
    EXPECT_EQ(Scheduled(), std::vector<std::string>{key});
}

TEST_F(MainCommandsTest, ANewTimeMovesTheAlarmToItsNewKey)
{
    const std::string old = Store(kSevenThirty, 31, true, "Work");
    // The 06:45 alarm has no week days and sorts ahead of the work alarm in the list.
    Store(6 * 3600 + 45 * 60, 0, true, "Early");
    Run(
        [&](CMainDialog& w) {
            // The work alarm is the second in the list, after 06:45.
            w.list().SetCurrentItem(1);
            w.SendCommand(IDC_EDIT);
            ASSERT_EQ(w.list().GetItemCount(), 2);
            // Now after 06:45 still, at its new time, and the current item.
            EXPECT_EQ(w.list().GetAlarm(w.list().GetCurrentItem())->GetTitle(), "Work");
            EXPECT_EQ(w.list().GetCurrentItem(), 1);
        },
        [](CDialog& editor) {
            SetTime(editor, 8, 15);
            editor.SendCommand(IDOK);
        });
    // 08:15 on days 31 gives 29700 × 128 + 31 = 3801631.
    const std::string moved = std::to_string((8 * 3600 + 15 * 60) * 128 + 31);
    std::vector<std::string> keys = Keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), old), 0) << "the old key is left behind";
    EXPECT_EQ(std::count(keys.begin(), keys.end(), moved), 1);
    // Only the early alarm and the moved one are left.
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(app.storage().ReadAlarmString(moved, "title", ""), "Work");
}

TEST_F(MainCommandsTest, ADoubleClickEditsWhenTheSettingSaysSo)
{
    Store(kSevenThirty, 31, true, "Work");
    // With this setting at 0, a double-click on the list is expected to open the editor.
    app.storage().WriteSetting(kSettingDoubleClick, 0);
    Run([&](CMainDialog& w) { w.SendNotification(IDC_ALARM_LIST, Notification::DblClk); },
        [](CDialog& editor) {
            editor.GetDlgItemAs<QLineEdit>(IDC_TITLE)->setText("Office");
            editor.SendCommand(IDOK);
        });
    EXPECT_EQ(modal.runs().size(), 2u) << "the editor opened";
    // Only the title changed, so the alarm keeps its key of 3456031.
    EXPECT_EQ(app.storage().ReadAlarmString(std::to_string(kSevenThirty * 128 + 31), "title", ""),
              "Office");
}

TEST_F(MainCommandsTest, EditWithoutACurrentAlarmDoesNothing)
{
    // Nothing is stored, so the list has no current alarm, and both the command and the
    // double-click leave the main window as the only modal run.
    Run([&](CMainDialog& w) {
        w.SendCommand(IDC_EDIT);
        w.SendNotification(IDC_ALARM_LIST, Notification::DblClk);
    });
    EXPECT_EQ(modal.runs().size(), 1u);
}

} // namespace
