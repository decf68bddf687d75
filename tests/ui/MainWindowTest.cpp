// The main window: start-up, the labels, the list's order and texts, activate, remove, test,
// the wake-up message, rotation, Options, the desktop's resizable window and closing.

#include "core/RegFile.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "testing/TestSupport.h"
#include "testing/qt/GuiTestSupport.h"
#include "ui/framework/Controls.h"
#include "ui/main/AlarmItemText.h"
#include "ui/main/MainDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>

#include <fstream>

using namespace quellor;
using quellor::test::Local;

namespace {

// Bits 0 to 4 of the weekday mask; the item texts below show them as [Mo] to [Fr], so bit 0 is
// Monday and bit 3, used as 1u << 3, is Thursday.
constexpr unsigned kMondayToFriday = 31;

// On Wednesday 16 December 2026 at 06:00 in Berlin, on a 240 x 320 screen.
class MainWindowTest : public test::GuiTest {
protected:
    // The time-zone guard is a member, so it is constructed before this body runs and Local is
    // read in Berlin time.
    MainWindowTest() { device.simClock().set(Local(2026, 12, 16, 6, 0, 0)); }

    // Stores an alarm at a time of day and gives its key name.
    std::string Store(int hour, int minute, int second, unsigned days, bool active,
                      const std::string& title = "")
    {
        CAlarm alarm(device.clock().now());
        // The alarm always falls on the fixture's Wednesday; the second argument is the time of
        // day in seconds, e.g. 7:30 gives 27000.
        alarm.setTimeOnDate({2026, 12, 16}, hour * 3600 + minute * 60 + second);
        alarm.SetWeekDays(static_cast<std::uint8_t>(days));
        alarm.SetActivated(active ? 1 : 0);
        alarm.SetTitle(title);
        app.storage().SaveAlarm(alarm);
        // The key name is the handle for storage reads, for scheduled notifications and for
        // wake-up messages; the midnight alarm's key is "0".
        return alarm.GetKeyName();
    }

    // Runs the main window with the script inside its modal loop.
    void Run(const std::function<void(CMainDialog&)>& script)
    {
        // The window lives only for this call, so scripts may capture locals by reference.
        CMainDialog window(context);
        // The script runs once the modal loop has started, so the window is on the screen and its
        // start-up has run.
        modal.expect([&](CDialog&) {
            script(window);
            // Ending with IDOK when the script left the window open lets DoModal return instead of
            // waiting forever.
            if (!window.IsEnded())
                window.EndDialog(IDOK);
        });
        window.DoModal();
    }

    static QString Text(const CMainDialog& w, int id) { return w.GetDlgItemText(id); }
    static bool Enabled(const CMainDialog& w, int id) { return w.GetDlgItem(id)->isEnabled(); }
    static std::vector<QString> Items(CMainDialog& w)
    {
        std::vector<QString> items;
        // Rows are read in list order, which is the order the ordering test checks.
        for (int i = 0; i < w.list().GetItemCount(); ++i)
            items.push_back(w.list().GetItemText(i));
        return items;
    }
    // The keys the notification table holds a timed start for.
    std::vector<std::string> Scheduled()
    {
        std::vector<std::string> keys;
        for (const NotificationInfo& n : device.simNotifications().all()) {
            // Only time-triggered entries count, and their arguments hold the alarm's key name.
            if (n.trigger.type == NotificationTrigger::Type::Time)
                keys.push_back(n.trigger.arguments);
        }
        return keys;
    }
    int Stored(const std::string& key, const char* value)
    {
        // The default of -1 tells a missing value apart from a stored 0.
        return app.storage().ReadAlarmInt(key, value, -1);
    }

    test::TzGuard tz{"Europe/Berlin"};
};

TEST_F(MainWindowTest, AnEmptyListLeavesOnlyAddAndOptions)
{
    Run([&](CMainDialog& w) {
        // The first clock tick is due 1002 ms after a start at millisecond 0, so this lets the
        // labels update once.
        timers.advance(1002);
        for (int id : {IDC_EDIT, IDC_ACTIVATE, IDC_REMOVE, IDC_TEST})
            EXPECT_FALSE(Enabled(w, id)) << id;
        for (int id : {IDC_ADD, IDC_OPTIONS})
            EXPECT_TRUE(Enabled(w, id)) << id;
        EXPECT_EQ(Text(w, IDC_ACTIVATE), "Activate");
        EXPECT_EQ(Text(w, IDC_NEXT_ALARM), "No active alarm.");
        EXPECT_EQ(Text(w, IDC_CLOCK), "6:00:00 AM");
        EXPECT_EQ(w.windowTitle(), "Quellor");
        // The icon comes with the rest of the start, once the window is on the screen.
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.windowIcon().isNull());
        // Setting 2 is the third double-click entry, Remove; on an empty list it must find nothing
        // to remove and leave the count at 0.
        app.storage().WriteSetting(kSettingDoubleClick, 2);
        w.SendNotification(IDC_ALARM_LIST, Notification::DblClk);
        EXPECT_EQ(w.list().GetItemCount(), 0);
    });
    // The request is made by the window's run itself and happens exactly once.
    EXPECT_EQ(device.simSystemPower().fullOnRequests(), 1) << "the window asks for full power";
}

TEST_F(MainWindowTest, NextAlarmLabel)
{
    struct Alarm {
        int hour, minute, second;
        unsigned days;
        bool active;
    };
    struct Case {
        const char* what;
        std::vector<Alarm> alarms;
        const char* label;
    };
    // From Wednesday 06:00, a one-shot alarm at 07:30 is 1:30:00 away, and a Thursday-only alarm
    // at 08:03:04 is 26:03:04 away, since hours are not folded into days.
    const Case cases[] = {
        {"the nearer of two",
         {{7, 30, 0, 0, true}, {8, 3, 4, 1u << 3, true}},
         "Next alarm: 1:30:00"},
        {"hours beyond a day", {{8, 3, 4, 1u << 3, true}}, "Next alarm: 26:03:04"},
        {"inactive ones do not count", {{7, 30, 0, 0, false}}, "No active alarm."},
        {"a remaining time of exactly 0", {{6, 0, 0, 0, true}}, "No active alarm."},
        {"0 is skipped, not the next",
         {{6, 0, 0, 0, true}, {6, 0, 1, 0, true}},
         "Next alarm: 0:00:01"},
    };
    for (const Case& c : cases) {
        // The fixture lives across all cases, so deleting the whole Software key clears the alarms
        // a previous case stored.
        app.storage().registry().deleteKey(RegistryHive::CurrentUser, "Software");
        for (const Alarm& a : c.alarms)
            Store(a.hour, a.minute, a.second, a.days, a.active);
        Run([&](CMainDialog& w) {
            timers.advance(1002);
            EXPECT_EQ(Text(w, IDC_NEXT_ALARM), c.label) << c.what;
        });
    }
}

TEST_F(MainWindowTest, TheClockChangesAtTheTurnOfEachSecond)
{
    // The tick is due just after the next turn of a second, wherever in the second it is set.
    const std::pair<int, int> cases[] = {{0, 1002}, {400, 602}, {998, 4}, {999, 3}};
    // The first period is 1002 minus the millisecond: at 400 ms it is 602, reaching the next
    // second plus 2 ms.
    for (auto [millisecond, period] : cases) {
        device.simClock().set(Local(2026, 12, 16, 6, 0, 0));
        device.simClock().setMillisecond(millisecond);
        Run([&](CMainDialog& w) {
            // The cast picks the CDialog base, which is the key the timer table is indexed by.
            EXPECT_EQ(timers.period(static_cast<CDialog*>(&w), CMainDialog::kClockTimer), period)
                << millisecond;
            EXPECT_EQ(Text(w, IDC_CLOCK), "6:00:00 AM");
            // The tick comes: the clock has moved on to the next second.
            device.simClock().set(Local(2026, 12, 16, 6, 0, 1));
            device.simClock().setMillisecond(2);
            // The simulated clock is moved to 06:00:01.002 before the tick fires, so the tick sees
            // a new second.
            timers.advance(period);
            EXPECT_EQ(Text(w, IDC_CLOCK), "6:00:01 AM");
            // After the first aligned tick, the timer keeps a steady one-second period.
            EXPECT_EQ(timers.period(static_cast<CDialog*>(&w), CMainDialog::kClockTimer), 1000);
        });
    }
}

TEST_F(MainWindowTest, ItemsShowTimeTitleAndDayTags)
{
    struct Case {
        const char* timeFormat;
        int language;
        int hour, minute;
        std::string title;
        unsigned days;
        QString text;
    };
    // The time follows the locale's picture, and the day tags follow the language offset: 1000
    // gives [So] for bit 6. With no title and no days, only the time is left; a title with no days
    // is not followed by a separator.
    const Case cases[] = {
        {"HH:mm:ss", 0, 7, 30, "Work", kMondayToFriday,
         "07:30:00 - Work -  [Mo] [Tu] [We] [Th] [Fr]"},
        {"HH:mm:ss", 1000, 7, 30, "", 96, "07:30:00 -  [Sa] [So]"},
        {"h:mm:ss tt", 5000, 14, 15, "Diş", 0, "2:15:00 PM - Diş"},
        {"H:mm", 0, 9, 5, "", 0, "9:05"},
    };
    for (const Case& c : cases) {
        // The time picture is taken from the simulated locale, not from the language setting.
        device.simLocale().data().timeFormat = c.timeFormat;
        CAlarm alarm(device.clock().now());
        alarm.setTimeOnDate({2026, 12, 16}, c.hour * 3600 + c.minute * 60);
        alarm.SetTitle(c.title);
        alarm.SetWeekDays(static_cast<std::uint8_t>(c.days));
        // The text is built from the alarm alone, without a window, so the locale and language are
        // passed in.
        EXPECT_EQ(AlarmItemText(alarm, device.locale(), c.language), c.text);
    }
}

TEST_F(MainWindowTest, ItemsAreInOrderOfTheirTimeOfDay)
{
    // In a 12-hour picture without leading zeros the texts alone would put 1 PM and 10 AM first.
    Store(13, 0, 0, 0, true, "b");
    Store(7, 30, 0, 0, true, "c");
    Store(10, 0, 0, 0, true, "a");
    // Two alarms share 07:30; the expected order puts the weekday one titled a before the one-shot
    // c.
    Store(7, 30, 0, kMondayToFriday, true, "a");
    Run([&](CMainDialog& w) {
        // The 12-hour form comes from the default locale picture; the list sorts by time of day,
        // not by text.
        EXPECT_EQ(Items(w),
                  (std::vector<QString>{"7:30:00 AM - a -  [Mo] [Tu] [We] [Th] [Fr]",
                                        "7:30:00 AM - c", "10:00:00 AM - a", "1:00:00 PM - b"}));
    });
}

TEST_F(MainWindowTest, ActivateTogglesLampTextAndStorage)
{
    const std::string key = Store(7, 30, 0, 0, true, "Work");
    Run([&](CMainDialog& w) {
        ASSERT_EQ(w.list().GetCurrentItem(), 0);
        // Image 1 is the lamp of an active alarm and 0 that of an inactive one.
        EXPECT_EQ(w.list().GetItemImage(0), 1);
        EXPECT_EQ(Text(w, IDC_ACTIVATE), "Deactivate");
        EXPECT_TRUE(Enabled(w, IDC_EDIT));
        // A real mouse click and SendCommand below take the same path, so toggling twice returns
        // to the start.
        QTest::mouseClick(w.GetDlgItem(IDC_ACTIVATE), Qt::LeftButton);
        EXPECT_EQ(w.list().GetItemImage(0), 0);
        EXPECT_EQ(Text(w, IDC_ACTIVATE), "Activate");
        EXPECT_EQ(Stored(key, "activated"), 0);
        // Deactivating withdraws the alarm's scheduled start, and activating adds exactly one back
        // under its key.
        EXPECT_TRUE(Scheduled().empty());
        w.SendCommand(IDC_ACTIVATE);
        EXPECT_EQ(w.list().GetItemImage(0), 1);
        EXPECT_EQ(Stored(key, "activated"), 1);
        EXPECT_EQ(Scheduled(), std::vector<std::string>{key});
    });
}

TEST_F(MainWindowTest, RemoveMovesTheCurrentItem)
{
    struct Case {
        int count;
        int removed;
        int current; // afterwards; -1 none
    };
    // Each case is count, index removed, and index current afterwards. Removing the last row moves
    // to the one before; removing any other row selects the row that followed, which now has the
    // same index; removing the only row leaves none.
    for (Case c : {Case{3, 2, 1}, Case{3, 0, 0}, Case{3, 1, 1}, Case{1, 0, -1}}) {
        app.storage().registry().deleteKey(RegistryHive::CurrentUser, "Software");
        std::vector<std::string> keys;
        for (int i = 0; i < c.count; ++i)
            keys.push_back(Store(7 + i, 0, 0, 0, true));
        Run([&](CMainDialog& w) {
            w.list().SetCurrentItem(c.removed);
            // The neighbour's text is read before removal, so the check proves which alarm became
            // current, not just its index.
            const QString next =
                c.current < 0 ? QString()
                              : w.list().GetItemText(c.removed == c.count - 1 ? c.removed - 1
                                                                              : c.removed + 1);
            w.SendCommand(IDC_REMOVE);
            EXPECT_EQ(w.list().GetItemCount(), c.count - 1);
            EXPECT_EQ(w.list().GetCurrentItem(), c.current) << c.removed;
            // With no current row the index is -1, and the test expects an empty text for it.
            EXPECT_EQ(w.list().GetItemText(c.current), next);
            EXPECT_EQ(Enabled(w, IDC_REMOVE), c.current >= 0);
            EXPECT_EQ(w.alarms().count(), static_cast<std::size_t>(c.count - 1));
        });
        // Removing an item deletes its registry key, not only the list row and the in-memory
        // record.
        EXPECT_FALSE(app.storage().registry().keyExists(
            RegistryHive::CurrentUser, "Software\\Brackwell\\Quellor\\" + keys[c.removed]));
        // Each remaining alarm is active, so each keeps one scheduled start.
        EXPECT_EQ(Scheduled().size(), static_cast<std::size_t>(c.count - 1));
    }
}

TEST_F(MainWindowTest, DoubleClickRunsTheStoredAction)
{
    struct Case {
        int setting;
        int items;
        int image; // of the remaining first item
    };
    // Each case is setting, rows left and image of row 0. Setting 2 removes the single alarm, so
    // row 0 no longer exists and its image reads -1; the unmatched setting 7 gives the same result
    // as 0.
    for (Case c : {Case{0, 1, 1}, Case{1, 1, 0}, Case{2, 0, -1}, Case{7, 1, 1}}) {
        app.storage().registry().deleteKey(RegistryHive::CurrentUser, "Software");
        Store(7, 30, 0, 0, true);
        app.storage().WriteSetting(kSettingDoubleClick, c.setting);
        Run([&](CMainDialog& w) {
            w.SendNotification(IDC_ALARM_LIST, Notification::DblClk);
            EXPECT_EQ(w.list().GetItemCount(), c.items) << c.setting;
            EXPECT_EQ(w.list().GetItemImage(0), c.image) << c.setting;
        });
    }
}

TEST_F(MainWindowTest, TheTestButtonRingsAndChangesNothing)
{
    const std::string key = Store(7, 30, 0, 0, true, "Work");
    // Scheduling first gives a notification count to compare against after the test ring.
    app.rescheduleAll();
    const auto before = device.simNotifications().all().size();
    Run([&](CMainDialog& w) {
        w.SendCommand(IDC_TEST);
        EXPECT_EQ(w.list().GetItemImage(0), 1);
    });
    EXPECT_EQ(Stored(key, "activated"), 1);
    // Ringing for a test neither deactivates the alarm nor adds or removes scheduled starts.
    EXPECT_EQ(device.simNotifications().all().size(), before);
}

TEST_F(MainWindowTest, AWakeUpRingsAndRearmsTheAlarm)
{
    // Both due a little before now (06:00): in time to ring.
    const std::string once = Store(5, 50, 0, 0, true, "Once");
    const std::string weekly = Store(6, 0, 0, kMondayToFriday, true, "Work");
    app.rescheduleAll();
    Run([&](CMainDialog& w) {
        // A key of no alarm, and a plain reschedule, ring nothing.
        w.PostUserMessage(0, 128);
        w.PostUserMessage(0, -1);
        QCoreApplication::processEvents();
        EXPECT_EQ(Stored(once, "activated"), 1);

        // A wake-up message carries the alarm's key as a number, so a key name must parse as an
        // integer.
        w.PostUserMessage(0, std::stoll(once));
        w.PostUserMessage(0, std::stoll(weekly));
        QCoreApplication::processEvents();
        int onceItem = -1, weeklyItem = -1;
        for (int i = 0; i < w.list().GetItemCount(); ++i)
            (w.list().GetAlarm(i)->GetKeyName() == once ? onceItem : weeklyItem) = i;
        EXPECT_EQ(w.list().GetItemImage(onceItem), 0) << "a one-shot alarm ends deactivated";
        EXPECT_EQ(w.list().GetItemImage(weeklyItem), 1) << "a repeating one stays active";
        // The alarm rung last becomes the current row.
        EXPECT_EQ(w.list().GetCurrentItem(), weeklyItem);
    });
    EXPECT_EQ(Stored(once, "activated"), 0);
    EXPECT_EQ(Stored(weekly, "activated"), 1);
    // Only the repeating alarm still has a scheduled start; the one-shot was withdrawn when it was
    // deactivated.
    EXPECT_EQ(Scheduled(), std::vector<std::string>{weekly});
}

TEST_F(MainWindowTest, AWakeUpLongAfterTheAlarmTimeIsToldInsteadOfRung)
{
    struct Case {
        const char* name;
        unsigned days;
        TimePoint now;
        bool rings;
        const char* next; // the scheduled start afterwards, if any
    } cases[] = {
        {"30 s late", 0, Local(2026, 12, 16, 7, 30, 30), true, nullptr},
        {"14 min late", 0, Local(2026, 12, 16, 7, 44), true, nullptr},
        {"2 h late", 0, Local(2026, 12, 16, 9, 30), false, nullptr},
        // Friday 18 December, two hours late: told, and set for Monday.
        {"week days, 2 h late", kMondayToFriday, Local(2026, 12, 18, 9, 30), false,
         "2026-12-21T07:30:00"},
    };
    for (const Case& c : cases) {
        app.storage().registry().deleteKey(RegistryHive::CurrentUser, "Software");
        device.simClock().set(c.now);
        // The clock is set before storing, so the alarm is created at the case's now and
        // rescheduleAll schedules from there.
        const std::string key = Store(7, 30, 0, c.days, true, "Work");
        app.rescheduleAll();
        // Both counters are read before the run, so each case checks only what it added.
        const std::size_t runs = modal.runs().size();
        const std::size_t told = device.simNotices().told().size();
        Run([&](CMainDialog& w) {
            w.PostUserMessage(0, std::stoll(key));
            QCoreApplication::processEvents();
            // A one-shot alarm ends inactive whether it rang or was only told; the weekday one
            // stays active.
            EXPECT_EQ(w.list().GetItemImage(0), c.days ? 1 : 0) << c.name;
        });
        // The main window's run, and the ringing window's when it rang.
        EXPECT_EQ(modal.runs().size() - runs, c.rings ? 2u : 1u) << c.name;
        EXPECT_EQ(device.simNotices().told().size() - told, c.rings ? 0u : 1u) << c.name;
        // A missed record is stored only when the alarm was told instead of rung.
        EXPECT_EQ(app.storage().ReadMissed(key).has_value(), !c.rings) << c.name;
        EXPECT_EQ(Stored(key, "activated"), c.days ? 1 : 0) << c.name;
        std::vector<std::string> starts;
        for (const NotificationInfo& n : device.simNotifications().all()) {
            if (n.trigger.type == NotificationTrigger::Type::Time) {
                const SystemTime& t = n.trigger.start;
                starts.push_back(FormatLocalIso(SystemTimeToTimePoint(t)));
            }
        }
        // From Friday 18 December, the next weekday is Monday 21 December, so the one start left
        // is at 07:30 that day.
        EXPECT_EQ(starts, c.next ? std::vector<std::string>{c.next} : std::vector<std::string>{})
            << c.name;
    }
}

TEST_F(MainWindowTest, AStartByAKeyNumberRingsThatAlarm)
{
    // At 00:05 the midnight alarm is five minutes late, which is still in time to ring.
    device.simClock().set(Local(2026, 12, 16, 0, 5, 0)); // the alarm at midnight is in time
    struct Case {
        const char* commandLine;
        bool rings;
    };
    // Only a command line that names a stored key rings. A word and an empty line leave the alarm
    // active.
    for (Case c : {Case{"0", true}, Case{"abc", false}, Case{"", false}}) {
        app.storage().registry().deleteKey(RegistryHive::CurrentUser, "Software");
        const std::string midnight = Store(0, 0, 0, 0, true);
        ASSERT_EQ(midnight, "0");
        // StartUp classifies the command line and then runs the callback, which opens the main
        // window.
        app.StartUp(ClassifyCommandLine(c.commandLine), [&](CQuellorApp&) {
            Run([&](CMainDialog&) { QCoreApplication::processEvents(); });
        });
        // Ringing a one-shot alarm deactivates it, which is the sign that it rang.
        EXPECT_EQ(Stored(midnight, "activated"), c.rings ? 0 : 1) << c.commandLine;
    }
}

TEST_F(MainWindowTest, TurningTheScreenLaysTheWindowOutOnce)
{
    Run([&](CMainDialog& w) {
        EXPECT_EQ(w.layouts(), std::vector<int>{IDD_MAIN_PORTRAIT});
        // Portrait is 1, landscape -1 and square 0, as the later checks show.
        EXPECT_EQ(w.orientation(), 1);
        screen().setSize(320, 240);
        EXPECT_EQ(w.orientation(), -1);
        // The work area shrinks: the same shape, no new layout.
        screen().setWorkArea({0, 26, 320, 214});
        // A Size message for a smaller work area with the same landscape shape must not add a
        // layout, and neither must setting the same screen size again.
        w.SendMessage(Message::Size);
        screen().setSize(320, 240);
        // Despite three size events, landscape appears exactly once after portrait.
        EXPECT_EQ(w.layouts(), (std::vector<int>{IDD_MAIN_PORTRAIT, IDD_MAIN_LANDSCAPE}));
        // The labels are the window's own again after the template's were put back.
        EXPECT_EQ(Text(w, IDC_ADD), "Add");
        // The next-alarm label must carry the window's text, not the template's placeholder.
        EXPECT_NE(Text(w, IDC_NEXT_ALARM), "Remaining time: 00:00:00");
        screen().setSize(240, 240);
        EXPECT_EQ(w.layouts().back(), IDD_MAIN_SQUARE);
        EXPECT_EQ(w.orientation(), 0);
    });
}

TEST_F(MainWindowTest, OptionsOkRelabelsAndRebuildsTheListAtOnce)
{
    Store(7, 30, 0, kMondayToFriday, true, "Work");
    Run([&](CMainDialog& w) {
        modal.expect([](CDialog& options) {
            auto* languages = options.GetDlgItemAs<QComboBox>(IDC_LANGUAGE);
            languages->setCurrentIndex(languages->findText("deutsch"));
            auto* colours = options.GetDlgItemAs<QComboBox>(IDC_COLOR);
            // Index 7 is White in the colour list's order.
            colours->setCurrentIndex(7); // White
            options.SendNotification(IDC_COLOR, Notification::SelChange);
            options.SendCommand(IDOK);
        });
        w.SendCommand(IDC_OPTIONS);
        EXPECT_EQ(Text(w, IDC_ADD), "Hinzufügen");
        EXPECT_EQ(Text(w, IDC_EDIT), "Bearbeiten");
        EXPECT_EQ(Text(w, IDC_TEST), "Testen");
        EXPECT_EQ(Text(w, IDC_REMOVE), "Entfernen");
        EXPECT_EQ(Text(w, IDC_OPTIONS), "Optionen");
        EXPECT_EQ(Text(w, IDC_ACTIVATE), "Deaktivieren");
        // The day tags switch language at once, while the time keeps the locale's 12-hour picture.
        EXPECT_EQ(Items(w), std::vector<QString>{"7:30:00 AM - Work -  [Mo] [Di] [Mi] [Do] [Fr]"});
        EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::white));

        // Cancel changes nothing.
        modal.expect([](CDialog& options) {
            auto* colours = options.GetDlgItemAs<QComboBox>(IDC_COLOR);
            colours->setCurrentIndex(6); // Black
            options.SendNotification(IDC_COLOR, Notification::SelChange);
            options.SendCommand(IDCANCEL);
        });
        w.SendCommand(IDC_OPTIONS);
        EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::white));
        // Cancel keeps the colour chosen by the earlier OK, both in the palette and in the app.
        EXPECT_EQ(app.GetBgColor(), 0xFFFFFFu);
    });
    // Choosing deutsch stores the language offset 1000.
    EXPECT_EQ(app.storage().ReadSetting(kSettingLanguage, -1), 1000);
    EXPECT_EQ(app.storage().ReadSetting(kSettingBgColor, -1), 0xFFFFFF);
}

TEST_F(MainWindowTest, StartProblemsAreShownOnceInAMessageBox)
{
    device.simNotifications().setProblem("No scheduler can be reached.");
    Run([&](CMainDialog& w) {
        QCoreApplication::processEvents();
        EXPECT_EQ(modal.messageBoxes(), std::vector<QString>{"No scheduler can be reached."});
        modal.expect([](CDialog& options) { options.SendCommand(IDOK); });
        w.SendCommand(IDC_OPTIONS);
        QCoreApplication::processEvents();
        // The start problem is shown only once, even though another modal dialog ran and events
        // were processed again.
        EXPECT_EQ(modal.messageBoxes().size(), 1u) << "once";
    });
}

TEST_F(MainWindowTest, ADamagedStoreIsToldWithItsKeptCopy)
{
    test::TempDir dir;
    // A file of 4096 'x' bytes cannot be read as a store, so the device opens with a problem.
    std::ofstream(dir.file("registry.db")) << std::string(4096, 'x');
    SimDevice damaged(dir.path());
    ASSERT_FALSE(damaged.registry().problem().empty());
    CQuellorApp damagedApp(damaged);
    // A separate app and context are built on the damaged device; the fixture's own app is not
    // used here.
    WindowContext damagedContext(damagedApp, timers, modal);
    CMainDialog window(damagedContext);
    modal.expect([&](CDialog& d) {
        QCoreApplication::processEvents();
        d.EndDialog(IDOK);
    });
    window.DoModal();
    ASSERT_EQ(modal.messageBoxes().size(), 1u);
    EXPECT_TRUE(modal.messageBoxes()[0].contains("damaged"))
        << modal.messageBoxes()[0].toStdString();
    // The message names the copy the damaged file was kept as, next to the original name.
    EXPECT_TRUE(modal.messageBoxes()[0].contains("registry.db.damaged"));
}

TEST_F(MainWindowTest, OnADesktopTheListGrowsWithTheWindow)
{
    screen().setSize(1280, 800);
    Store(7, 30, 0, kMondayToFriday, true, "Work");
    Run([&](CMainDialog& w) {
        ASSERT_EQ(w.layouts(), std::vector<int>{IDD_MAIN_LANDSCAPE});
        // It opens half as large again as its template, and may shrink back to the template.
        const QSize start = w.size();
        // The template's 210 x 118 dialog units are mapped to pixels for this screen.
        const QSize layout = w.MapDialogRect(QRect(0, 0, 210, 118)).size();
        // The window opens at one and a half times the template size, and its minimum is the
        // template size.
        EXPECT_EQ(start, layout * 3 / 2);
        EXPECT_EQ(w.minimumSize(), layout);
        EXPECT_GT(w.maximumWidth(), start.width());
        QWidget* list = w.GetDlgItem(IDC_ALARM_LIST);
        QWidget* add = w.GetDlgItem(IDC_ADD);
        QWidget* label = w.GetDlgItem(IDC_NEXT_ALARM);
        const QRect listBefore = list->geometry(), addBefore = add->geometry(),
                    labelBefore = label->geometry();
        w.resize(start + QSize(300, 200));
        // Growing by 300 x 200 widens and lengthens the list by exactly that, moves the Add button
        // right by 300, and moves the label down by 200 while widening it by 300.
        EXPECT_EQ(list->geometry(), listBefore.adjusted(0, 0, 300, 200));
        EXPECT_EQ(add->geometry(), addBefore.translated(300, 0));
        EXPECT_EQ(label->geometry().top(), labelBefore.top() + 200);
        EXPECT_EQ(label->width(), labelBefore.width() + 300);
        // Every control stays inside the window.
        for (QWidget* control : w.controls())
            EXPECT_TRUE(w.rect().contains(control->geometry())) << ControlId(control).value_or(0);
        w.resize(start);
        // Resizing back restores the list's first geometry exactly, so the growth is not
        // cumulative.
        EXPECT_EQ(list->geometry(), listBefore);
    });
}

TEST_F(MainWindowTest, EscapeKeepsTheWindowAndClosingDestroysTheRecords)
{
    Store(7, 30, 0, 0, true);
    CMainDialog window(context);
    modal.expect([&](CDialog& d) {
        // Escape does not end the window; only closing it does.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.IsEnded());
        d.close();
        EXPECT_TRUE(d.IsEnded());
        // Closing stops the clock timer and clears both the records and the list before DoModal
        // returns IDCANCEL.
        EXPECT_FALSE(d.IsTimerRunning(CMainDialog::kClockTimer));
        EXPECT_EQ(window.alarms().count(), 0u);
        EXPECT_EQ(window.list().GetItemCount(), 0);
    });
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    // Closing writes nothing, so the alarm stored after the window ends still reads as active.
    EXPECT_EQ(Stored(Store(7, 30, 0, 0, true), "activated"), 1) << "nothing is stored at exit";
}

TEST_F(MainWindowTest, StaysUsableWithManyAlarmsLongTitlesAndOddScreens)
{
    // The transaction groups the many writes below until the commit.
    RegistryTransaction batch(device.registry());
    // Another program's key below Quellor's, which the loader leaves alone.
    app.storage().WriteAlarmString("99999999999", "title", "not an alarm");
    for (int i = 0; i < 1000; ++i)
        Store(i / 60 % 24, i % 60, i / 1440, static_cast<unsigned>(i % 128), i % 2 == 0,
              i % 100 == 0 ? std::string(10000, 'x') : "Alarm " + std::to_string(i));
    // The alarms are committed before any window is opened, so each run loads all 1000.
    batch.commit();
    // The layout is checked on a tiny square screen and a very large one.
    for (auto [width, height] : {std::pair{240, 240}, std::pair{3840, 2160}}) {
        screen().setSize(width, height);
        Run([&](CMainDialog& w) {
            EXPECT_EQ(w.list().GetItemCount(), 1000);
            EXPECT_EQ(w.alarms().count(), 1000u);
            for (QWidget* control : w.controls())
                EXPECT_TRUE(w.rect().contains(control->geometry()))
                    << width << " " << ControlId(control).value_or(0);
            // The column takes the longest entry whole.
            int widest = 0;
            for (int i = 0; i < w.list().GetItemCount(); ++i)
                widest = std::max(widest, w.list().GetItemTextWidth(i));
            // The column must fit the widest text plus the space the list needs beside it,
            // including the 10000-character titles.
            EXPECT_GE(w.list().GetColumnWidth(), widest + w.list().WidthBesideText());
            if (width == 240) {
                // Looking writes nothing.
                const auto before = ExportRegistryFile(device.registry());
                // The export must succeed as a string, so the later comparison compares contents.
                ASSERT_TRUE(std::holds_alternative<std::string>(before));
                // Timer ticks, a change of selection and a change of screen size must leave the
                // registry export unchanged.
                timers.advance(5000);
                w.list().SetCurrentItem(10);
                screen().setSize(width, height + 1);
                screen().setSize(width, height);
                EXPECT_EQ(ExportRegistryFile(device.registry()), before);
            }
            // Activating row 500 leaves at least one active alarm, so the label must name a next
            // alarm after a tick.
            w.list().SetCurrentItem(500);
            w.SendCommand(IDC_ACTIVATE);
            timers.advance(1002);
            EXPECT_TRUE(Text(w, IDC_NEXT_ALARM).startsWith("Next alarm: "));
        });
    }
}

} // namespace
