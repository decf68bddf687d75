// The alarm editor on the simulated device: its defaults, the two time modes, the number fields,
// the playlist and its buttons, the picker's files, preview and forced volume, and what OK and
// the ways of cancelling write.

#include "core/Localization.h"
#include "core/Storage.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "tests/ui/EditorTestSupport.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSlider>
#include <QTest>

using namespace quellor;
using quellor::test::EditorTest;
using quellor::test::Local;

namespace {

// Looks up a text field by its id and casts it to the Qt type the editor uses for it; the helpers
// below do the same for buttons, the playlist and the time editor.
QLineEdit* Field(CDialog& d, int id)
{
    return d.GetDlgItemAs<QLineEdit>(id);
}

QAbstractButton* Button(CDialog& d, int id)
{
    return d.GetDlgItemAs<QAbstractButton>(id);
}

QListWidget* Playlist(CDialog& d)
{
    return d.GetDlgItemAs<QListWidget>(IDC_PLAYLIST);
}

// Reads the playlist's shown texts in row order; they follow the full-path setting, so they are
// not always the stored paths.
QStringList Shown(CDialog& d)
{
    QStringList out;
    for (int i = 0; i < Playlist(d)->count(); ++i)
        out << Playlist(d)->item(i)->text();
    return out;
}

QTime ShownTime(CDialog& d)
{
    return d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->time();
}

// Sets the row, then sends the selection-change notification the editor reacts to, so button
// states and previews update as they would after a click.
void Select(CDialog& d, int row)
{
    Playlist(d)->setCurrentRow(row);
    d.SendNotification(IDC_PLAYLIST, Notification::SelChange);
}

// Enabled states of Remove, Move up and Move down as one value; the defaulted == lets a single
// EXPECT_EQ check all three at once.
struct Buttons {
    bool remove, up, down;
    bool operator==(const Buttons&) const = default;
};

Buttons ListButtonsOf(CDialog& d)
{
    return {Button(d, IDC_REMOVE_SOUND)->isEnabled(), Button(d, IDC_MOVE_UP)->isEnabled(),
            Button(d, IDC_MOVE_DOWN)->isEnabled()};
}

TEST_F(EditorTest, ANewAlarmOpensWithTheDefaultsAndCancelLeavesItAlone)
{
    CAlarm& alarm = NewAlarm();
    const std::string key = alarm.GetKeyName();
    int result = Edit(alarm, [&](CEditAlarm& d) {
        EXPECT_EQ(Field(d, IDC_TITLE)->text(), "");
        EXPECT_EQ(Field(d, IDC_MESSAGE)->text(), "");
        EXPECT_EQ(ShownTime(d), QTime(10, 0, 0));
        EXPECT_EQ(d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->displayFormat(), "h:mm:ss AP");
        for (int id : CEditAlarm::kWeekDayIds) {
            EXPECT_FALSE(Button(d, id)->isChecked()) << id;
            EXPECT_TRUE(Button(d, id)->isEnabled()) << id;
        }
        EXPECT_EQ(Field(d, IDC_SNOOZE)->text(), "180");
        EXPECT_EQ(Field(d, IDC_QUIZ)->text(), "5");
        EXPECT_TRUE(Button(d, IDC_VIBRATE)->isChecked());
        EXPECT_TRUE(Button(d, IDC_RANDOM)->isChecked());
        EXPECT_FALSE(Button(d, IDC_FORCE_VOLUME)->isChecked());
        // The volume slider stays hidden until forced volume is checked, but it already holds 50.
        EXPECT_FALSE(d.GetDlgItem(IDC_VOLUME)->isVisible());
        EXPECT_EQ(d.GetDlgItemAs<QSlider>(IDC_VOLUME)->value(), 50);
        EXPECT_EQ(Playlist(d)->count(), 0);
        EXPECT_EQ(ListButtonsOf(d), (Buttons{false, false, false}));
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME_MODE), "Time:");
        EXPECT_TRUE(d.GetDlgItem(IDC_TIME_MODE)->font().underline());
        EXPECT_EQ(d.GetDlgItemText(IDC_RANDOM), "random order");
        // The title is changed before cancelling, so the checks after the dialog show that Cancel
        // writes nothing back, not even a new key name.
        Field(d, IDC_TITLE)->setText("changed");
        d.SendCommand(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(alarm.GetTitle(), "");
    EXPECT_EQ(alarm.GetKeyName(), key);
}

TEST_F(EditorTest, LabelsFollowTheLanguage)
{
    // Offset 1000 selects another set of strings. The labels must come from it, checked both
    // against the string table and against fixed texts.
    app.SetLanguageOffset(1000);
    CAlarm& alarm = NewAlarm();
    Edit(alarm, [&](CEditAlarm& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_ADD_SOUND).toStdString(),
                  LoadLocalizedString(IDS_ADD, 1000));
        EXPECT_EQ(d.GetDlgItemText(CEditAlarm::kWeekDayIds[1]), "Di");
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "Abbrechen");
        d.SendCommand(IDCANCEL);
    });
}

TEST_F(EditorTest, ModeSwitchShowsTheTimeLeftWithinADayAndBack)
{
    struct Case {
        TimePoint alarm;
        QTime remaining;
        TimePoint back; // five seconds later
    };
    // The clock is set to 10:00:00 on 10 March, and 0x7F sets all seven day bits. A 9:30 alarm
    // next rings tomorrow, 23:30:00 away, and one at exactly 10:00 gives zero. The alarm's date
    // does not count: 12 March 11:00:01 gives 1:00:01, and 1 February 9:59:59 gives 23:59:59. Five
    // seconds later, switching back shows now plus that span, for example 10:00:05 + 23:59:59 = 11
    // March 10:00:04.
    const Case cases[] = {
        {Local(2026, 3, 10, 9, 30, 0), QTime(23, 30, 0), Local(2026, 3, 11, 9, 30, 5)},
        {Local(2026, 3, 10, 10, 0, 0), QTime(0, 0, 0), Local(2026, 3, 10, 10, 0, 5)},
        {Local(2026, 3, 12, 11, 0, 1), QTime(1, 0, 1), Local(2026, 3, 10, 11, 0, 6)},
        {Local(2026, 2, 1, 9, 59, 59), QTime(23, 59, 59), Local(2026, 3, 11, 10, 0, 4)},
    };
    for (const Case& c : cases) {
        device.simClock().set(Local(2026, 3, 10, 10, 0, 0));
        CAlarm& alarm = NewAlarm();
        alarm.SetTime(c.alarm);
        alarm.SetWeekDays(0x7F);
        Edit(alarm, [&](CEditAlarm& d) {
            // Remaining mode is for a one-shot alarm. The days are cleared and disabled, and the
            // time editor switches to a 24-hour span format.
            d.SendCommand(IDC_TIME_MODE);
            EXPECT_EQ(d.remainingMode(), 1);
            EXPECT_EQ(ShownTime(d), c.remaining) << c.alarm;
            EXPECT_EQ(d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->displayFormat(), "HH:mm:ss");
            EXPECT_EQ(d.GetDlgItemText(IDC_TIME_MODE), "Remaining Time:");
            for (int id : CEditAlarm::kWeekDayIds) {
                EXPECT_FALSE(Button(d, id)->isChecked());
                EXPECT_FALSE(Button(d, id)->isEnabled());
            }
            // The five seconds pass while the span is shown, so the time shown on return is worked
            // out from the new now.
            device.simClock().advance(5);
            d.SendCommand(IDC_TIME_MODE);
            EXPECT_EQ(d.remainingMode(), 0);
            for (int id : CEditAlarm::kWeekDayIds) {
                EXPECT_FALSE(Button(d, id)->isChecked()) << "the days stay cleared";
                EXPECT_TRUE(Button(d, id)->isEnabled());
            }
            EXPECT_EQ(d.GetDlgItemText(IDC_TIME_MODE), "Time:");
            // The back time's distance from local midnight is added to UTC midnight of 10 March,
            // so the editor's date and clock fields are compared as plain values.
            EXPECT_EQ(d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->dateTime().toSecsSinceEpoch(),
                      QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() +
                          (c.back - Local(2026, 3, 10, 0, 0, 0)))
                << c.alarm;
            d.SendCommand(IDCANCEL);
        });
    }
}

TEST_F(EditorTest, OkInRemainingModeStoresNowPlusTheShownTimeAsAOneShotAlarm)
{
    CAlarm& alarm = NewAlarm();
    alarm.SetWeekDays(0x1F);
    alarm.SetPlaylist({"/x/wake.mp3"});
    int result = Edit(alarm, [&](CEditAlarm& d) {
        d.SendCommand(IDC_TIME_MODE);
        d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->setTime(QTime(1, 30, 15));
        // Nothing is set on the playlist's account: it already holds a sound, so OK closes without
        // asking.
        device.simClock().advance(20); // the moment of OK counts
        d.SendCommand(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The result shows that OK reads the clock when it is pressed. The clock has moved 20 seconds
    // to 10:00:20, and adding 1:30:15 gives 11:30:35. The 0x1F days set before are dropped, which
    // makes this a one-shot alarm.
    EXPECT_EQ(alarm.GetTime(), Local(2026, 3, 10, 11, 30, 35));
    EXPECT_EQ(alarm.GetWeekDays(), 0);
}

TEST_F(EditorTest, OkWritesEveryField)
{
    CAlarm& alarm = NewAlarm();
    int result = Edit(alarm, [&](CEditAlarm& d) {
        Field(d, IDC_TITLE)->setText("Work");
        Field(d, IDC_MESSAGE)->setText("Train at 8:05");
        d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->setTime(QTime(7, 30, 0));
        Button(d, CEditAlarm::kWeekDayIds[0])->setChecked(true);
        Button(d, CEditAlarm::kWeekDayIds[4])->setChecked(true);
        Field(d, IDC_SNOOZE)->setText("300");
        Field(d, IDC_QUIZ)->setText("0");
        Button(d, IDC_VIBRATE)->setChecked(false);
        Button(d, IDC_RANDOM)->setChecked(false);
        Button(d, IDC_FORCE_VOLUME)->setChecked(true);
        d.GetDlgItemAs<QSlider>(IDC_VOLUME)->setValue(70);
        // The playlist is empty, so OK first asks whether to go on without a sound. The answer is
        // queued before the command that raises the box.
        modal.answerMessageBox(QMessageBox::Yes); // no sound: go on
        d.SendCommand(IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(alarm.GetTitle(), "Work");
    EXPECT_EQ(alarm.GetMessageText(), "Train at 8:05");
    EXPECT_EQ(alarm.GetSecondsOfDay(), 7 * 3600 + 30 * 60);
    EXPECT_EQ(alarm.GetTime(), Local(2026, 3, 10, 7, 30, 0));
    // kWeekDayIds[0] and [4] are bits 0 and 4, which gives 0x11.
    EXPECT_EQ(alarm.GetWeekDays(), 0x11);
    EXPECT_EQ(alarm.GetSnooze(), 300);
    EXPECT_EQ(alarm.GetQuiz(), 0);
    EXPECT_EQ(alarm.GetVibrate(), 0);
    EXPECT_EQ(alarm.GetRandom(), 0);
    EXPECT_EQ(alarm.GetForceVolume(), 1);
    EXPECT_EQ(alarm.GetVolume(), 70);
    // The key joins seconds of day and days: 27000 × 128 + 17 = 3456017.
    EXPECT_EQ(alarm.GetKeyName(), std::to_string((7 * 3600 + 30 * 60) * 128 + 0x11));
}

TEST_F(EditorTest, SnoozeBelowTenIsRaisedOnlyWhenTheFieldLosesTheFocus)
{
    struct Case {
        const char* typed;
        bool leaves;
        const char* shown;
        int stored;
    };
    // A value under ten is raised to 10 only when the field sends its focus-loss notification, and
    // an empty field counts as under ten. Without leaving the field, OK stores what was typed,
    // even 5 or 0. The value 32767 passes unchanged.
    const Case cases[] = {
        {"5", true, "10", 10}, {"", true, "10", 10}, {"25", true, "25", 25},
        {"5", false, "5", 5},  {"0", false, "0", 0}, {"32767", true, "32767", 32767},
    };
    for (const Case& c : cases) {
        CAlarm& alarm = NewAlarm();
        // A sound is set so that OK closes without asking about an empty playlist.
        alarm.SetPlaylist({"/x/a.mp3"});
        Edit(alarm, [&](CEditAlarm& d) {
            Field(d, IDC_SNOOZE)->setText(c.typed);
            if (c.leaves)
                d.SendNotification(IDC_SNOOZE, Notification::KillFocus);
            EXPECT_EQ(Field(d, IDC_SNOOZE)->text(), c.shown) << c.typed;
            d.SendCommand(IDOK);
        });
        EXPECT_EQ(alarm.GetSnooze(), c.stored) << c.typed;
    }
}

TEST_F(EditorTest, ListButtonsFollowTheSelectionAndMovesKeepTheFullPaths)
{
    // Setting 0 shows names only, so the moves below are checked on names while the stored
    // playlist must keep the full paths.
    app.storage().WriteSetting(kSettingFullPath, 0);
    CAlarm& alarm = NewAlarm();
    alarm.SetPlaylist({"/a/one.mp3", "/b/two.wav", "three.mid"});
    Edit(alarm, [&](CEditAlarm& d) {
        EXPECT_EQ(Shown(d), (QStringList{"one.mp3", "two.wav", "three.mid"}));
        // The first row cannot move up and the last cannot move down. Every selected row can be
        // removed.
        const Buttons expected[] = {{true, false, true}, {true, true, true}, {true, true, false}};
        for (int row = 0; row < 3; ++row) {
            Select(d, row);
            EXPECT_EQ(ListButtonsOf(d), expected[row]) << row;
        }
        d.SendCommand(IDC_MOVE_UP); // three.mid goes up one
        EXPECT_EQ(Shown(d), (QStringList{"one.mp3", "three.mid", "two.wav"}));
        EXPECT_EQ(Playlist(d)->currentRow(), 1);
        Select(d, 0);
        d.SendCommand(IDC_MOVE_DOWN);
        EXPECT_EQ(Shown(d), (QStringList{"three.mid", "one.mp3", "two.wav"}));
        Select(d, 2);
        d.SendCommand(IDC_REMOVE_SOUND); // the last one: nothing is selected afterwards
        EXPECT_EQ(Shown(d), (QStringList{"three.mid", "one.mp3"}));
        EXPECT_TRUE(Playlist(d)->selectedItems().isEmpty());
        EXPECT_EQ(ListButtonsOf(d), (Buttons{false, false, false}));
        Select(d, 0);
        d.SendCommand(IDC_REMOVE_SOUND); // the next one moves up into its place
        EXPECT_EQ(Shown(d), (QStringList{"one.mp3"}));
        // A single remaining entry can be removed but not moved.
        EXPECT_EQ(ListButtonsOf(d), (Buttons{true, false, false}));
        d.SendCommand(IDOK);
    });
    StringList playlist;
    alarm.GetPlaylist(playlist);
    // What is stored is the full path, not the name that was shown.
    EXPECT_EQ(playlist, (StringList{"/a/one.mp3"}));
}

TEST_F(EditorTest, EntriesShowTheFullPathOrTheNameByTheSetting)
{
    // The entry without a directory looks the same under both settings.
    for (int fullPath : {0, 1}) {
        app.storage().WriteSetting(kSettingFullPath, fullPath);
        CAlarm& alarm = NewAlarm();
        alarm.SetPlaylist({"/home/me/wake.mp3", "bare.wav"});
        Edit(alarm, [&](CEditAlarm& d) {
            const QStringList expected = fullPath ? QStringList{"/home/me/wake.mp3", "bare.wav"}
                                                  : QStringList{"wake.mp3", "bare.wav"};
            EXPECT_EQ(Shown(d), expected);
            d.SendCommand(IDCANCEL);
        });
    }
}

TEST_F(EditorTest, AddingTheSameFileTwiceGivesTwoEntries)
{
    CAlarm& alarm = NewAlarm();
    const std::string wake = sounds.file("Music/wake.MP3");
    // Each picker run checks the same file and confirms. The list keeps the file name's upper-case
    // extension.
    auto pick = [&](CDialog& picker) {
        test::SetChecked(picker, "wake.MP3", true);
        picker.SendCommand(ID_PICKER_OK);
    };
    // Queued scripts run in order, one per modal dialog: the editor's first, then one for each of
    // the four pickers its Add commands open.
    modal.expect([&](CDialog& d) {
        d.SendCommand(IDC_ADD_SOUND);
        d.SendCommand(IDC_ADD_SOUND);
        // A picker ended with OK but nothing checked, and one cancelled, add nothing.
        d.SendCommand(IDC_ADD_SOUND);
        d.SendCommand(IDC_ADD_SOUND);
        EXPECT_EQ(Shown(d), (QStringList{"wake.MP3", "wake.MP3"}));
        d.SendCommand(IDOK);
    });
    modal.expect(pick);
    modal.expect(pick);
    // Confirming with nothing checked and cancelling with a file checked both leave the playlist
    // as it was.
    modal.expect([](CDialog& picker) { picker.EndDialog(IDOK); });
    modal.expect([](CDialog& picker) {
        test::SetChecked(picker, "birds.wav", true);
        picker.SendCommand(ID_PICKER_CANCEL);
    });
    CEditAlarm editor(alarm, alarms, context);
    EXPECT_EQ(editor.DoModal(), IDOK);
    StringList playlist;
    alarm.GetPlaylist(playlist);
    // The stored entries are the full path the sounds helper returned, twice.
    EXPECT_EQ(playlist, (StringList{wake, wake}));
    // One recorded value per modal run: the editor's first, then the same value for each of the
    // four pickers.
    EXPECT_EQ(modal.runs(), (std::vector<int>{130, 205, 205, 205, 205}));
}

TEST_F(EditorTest, AnEmptyPlaylistIsAskedAboutAndNoKeepsTheEditorOpen)
{
    CAlarm& alarm = NewAlarm();
    Edit(alarm, [&](CEditAlarm& d) {
        Field(d, IDC_TITLE)->setText("silent");
        // No keeps the editor open and writes nothing, and the box text is the empty-playlist
        // question. The later Yes closes the editor and writes the title.
        modal.answerMessageBox(QMessageBox::No);
        d.SendCommand(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(alarm.GetTitle(), "");
        ASSERT_EQ(modal.messageBoxes().size(), 1u);
        EXPECT_EQ(modal.messageBoxes()[0].toStdString(),
                  LoadLocalizedString(IDS_NO_SOUND_SELECTED, 0));
        modal.answerMessageBox(QMessageBox::Yes);
        d.SendCommand(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(alarm.GetTitle(), "silent");
}

TEST_F(EditorTest, AConflictingTimeIsRefusedAndNothingIsWritten)
{
    // These alarms are the ones the edited times are checked against. The 8 o'clock one is reused
    // as the alarm being edited in the last case.
    ListedAlarm(7, 0, 0x01); // Monday 07:00
    CAlarm& own = ListedAlarm(8, 0, 0x01);
    struct Case {
        int hour;
        unsigned days;
        bool conflict;
    };
    const Case cases[] = {
        {7, 0x01, true},  // Monday again
        {7, 0x03, true},  // Monday and Tuesday
        {7, 0x00, true},  // once: any day might be a Monday
        {7, 0x02, false}, // Tuesday may share 07:00
        {8, 0x01, false}, // the edited alarm is no conflict with itself
    };
    for (const Case& c : cases) {
        // The box count is taken before each case, so only the boxes raised by that case are
        // counted.
        std::size_t boxes = modal.messageBoxes().size();
        CAlarm& alarm = c.hour == 8 ? own : NewAlarm();
        alarm.SetPlaylist({"/x/a.mp3"});
        Edit(alarm, [&](CEditAlarm& d) {
            Field(d, IDC_TITLE)->setText("new");
            d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->setTime(QTime(c.hour, 0, 0));
            for (int k = 0; k < 7; ++k)
                Button(d, CEditAlarm::kWeekDayIds[k])->setChecked((c.days & (1u << k)) != 0);
            d.SendCommand(IDOK);
            EXPECT_EQ(d.IsEnded(), !c.conflict) << c.hour << " " << c.days;
            if (c.conflict) {
                ASSERT_EQ(modal.messageBoxes().size(), boxes + 1);
                EXPECT_EQ(modal.messageBoxes().back().toStdString(),
                          LoadLocalizedString(IDS_ALARM_EXISTS, 0));
                EXPECT_EQ(alarm.GetTitle(), "");
                d.SendCommand(IDCANCEL);
            }
        });
        // After a refusal the title stays empty, both inside the dialog and after Cancel.
        EXPECT_EQ(alarm.GetTitle() == "new", !c.conflict);
    }
}

// Every way out of the editor stops the preview and puts the device volume back.
TEST_F(EditorTest, ForcedVolumeAndPreviewEndWithTheEditorHoweverItCloses)
{
    const std::uint32_t before = 0x12345678;
    // The four ways out are the Cancel command, Escape, closing the window and OK. Two sounds are
    // set, so OK closes without asking.
    const std::function<void(CEditAlarm&)> ways[] = {
        [](CEditAlarm& d) { d.SendCommand(IDCANCEL); },
        [](CEditAlarm& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](CEditAlarm& d) { d.close(); },
        [](CEditAlarm& d) { d.SendCommand(IDOK); },
    };
    int way = 0;
    for (const auto& close : ways) {
        // Labels any failure with the index of the way out being tried.
        SCOPED_TRACE(way++);
        device.simVolume().setWord(before);
        CAlarm& alarm = NewAlarm();
        alarm.SetPlaylist({"/x/a.mp3", "/x/b.mp3"});
        Edit(alarm, [&](CEditAlarm& d) {
            Button(d, IDC_FORCE_VOLUME)->setChecked(true);
            d.SendCommand(IDC_FORCE_VOLUME);
            EXPECT_TRUE(d.GetDlgItem(IDC_VOLUME)->isVisible());
            // Checking the box applies the slider at once. The slider's 50 becomes 32767 in the
            // device word, and 100 becomes 65535.
            EXPECT_EQ(device.simVolume().word(), 32767u); // the slider's 50 %
            auto* slider = d.GetDlgItemAs<QSlider>(IDC_VOLUME);
            slider->setValue(100);
            d.SendHScroll(slider);
            EXPECT_EQ(device.simVolume().word(), 65535u);
            Select(d, 1);
            // Double-clicking the selected row previews it at the forced volume. The device word
            // that was in force before stays saved for restoring.
            d.SendNotification(IDC_PLAYLIST, Notification::DblClk);
            EXPECT_TRUE(device.media().playing);
            EXPECT_EQ(device.media().currentPath, "/x/b.mp3");
            EXPECT_EQ(device.media().volume, 100);
            EXPECT_EQ(d.savedDeviceVolume(), before);
            close(d);
            EXPECT_TRUE(d.IsEnded());
        });
        // After every way out the device word is back, playback has stopped and no player is left
        // alive.
        EXPECT_EQ(device.simVolume().word(), before);
        EXPECT_FALSE(device.media().playing);
        EXPECT_EQ(device.media().playersAlive, 0);
    }
}

TEST_F(EditorTest, UncheckingForceVolumePutsTheDeviceVolumeBack)
{
    device.simVolume().setWord(1000);
    CAlarm& alarm = NewAlarm();
    Edit(alarm, [&](CEditAlarm& d) {
        Button(d, IDC_FORCE_VOLUME)->setChecked(true);
        d.SendCommand(IDC_FORCE_VOLUME);
        Button(d, IDC_FORCE_VOLUME)->setChecked(false);
        d.SendCommand(IDC_FORCE_VOLUME);
        EXPECT_FALSE(d.GetDlgItem(IDC_VOLUME)->isVisible());
        EXPECT_EQ(device.simVolume().word(), 1000u);
        // Each check saves the device volume anew, so Cancel restores 2000 rather than 1000.
        device.simVolume().setWord(2000); // changed meanwhile by someone else
        Button(d, IDC_FORCE_VOLUME)->setChecked(true);
        d.SendCommand(IDC_FORCE_VOLUME);
        d.SendCommand(IDCANCEL);
    });
    EXPECT_EQ(device.simVolume().word(), 2000u);
}

TEST_F(EditorTest, APreviewWithoutAPlayerSaysSoAndTriesAgainNextTime)
{
    // With no player, a double-click shows a failure box and keeps no player. So the next
    // double-click, once a player exists, tries again and plays.
    device.media().playerAvailable = false;
    CAlarm& alarm = NewAlarm();
    alarm.SetPlaylist({"/x/a.mp3"});
    Edit(alarm, [&](CEditAlarm& d) {
        Select(d, 0);
        d.SendNotification(IDC_PLAYLIST, Notification::DblClk);
        ASSERT_EQ(modal.messageBoxes().size(), 1u);
        EXPECT_EQ(modal.messageBoxes()[0].toStdString(), LoadLocalizedString(IDS_PLAYER_FAILED, 0));
        EXPECT_FALSE(d.hasPreviewPlayer());
        device.media().playerAvailable = true;
        d.SendNotification(IDC_PLAYLIST, Notification::DblClk);
        EXPECT_TRUE(device.media().playing);
        // Choosing another entry stops what plays.
        Select(d, 0);
        EXPECT_FALSE(device.media().playing);
        d.SendCommand(IDCANCEL);
    });
}

TEST_F(EditorTest, TheSelectedEntryStaysInViewWhenARotationMakesTheListSmaller)
{
    CAlarm& alarm = NewAlarm();
    StringList many;
    for (int i = 0; i < 40; ++i)
        many.push_back("/sounds/sound-" + std::to_string(i) + ".mp3");
    alarm.SetPlaylist(many);
    Edit(alarm, [&](CEditAlarm& d) {
        QListWidget* list = Playlist(d);
        list->setCurrentRow(39);
        list->scrollToItem(list->item(39));
        // Shrinking the screen to 320×240 while the last of 40 rows is current must keep that row
        // fully inside the viewport and still current.
        screen().setSize(320, 240);
        QRect shown = list->visualItemRect(list->item(39));
        EXPECT_TRUE(list->viewport()->rect().contains(shown)) << "row at " << shown.y();
        EXPECT_EQ(list->currentRow(), 39);
        d.SendCommand(IDCANCEL);
    });
}

TEST_F(EditorTest, FiveHundredEntriesAndALongPathOpenAndComeBackInOrder)
{
    CAlarm& alarm = NewAlarm();
    StringList many;
    // The paths vary in length by i % 7 runs of 40 characters, and entry 250 is 4000 characters
    // long. All 500 must come back as stored, in order.
    for (int i = 0; i < 500; ++i)
        many.push_back("/sounds/" + std::string(static_cast<std::size_t>(i % 7) * 40, 'x') +
                       std::to_string(i) + ".mp3");
    many[250] = "/" + std::string(4000, 'y') + ".mp3"; // a path far longer than any folder allows
    alarm.SetPlaylist(many);
    Edit(alarm, [&](CEditAlarm& d) {
        EXPECT_EQ(Playlist(d)->count(), 500);
        d.SendCommand(IDOK);
    });
    StringList back;
    alarm.GetPlaylist(back);
    EXPECT_EQ(back, many);
}

} // namespace
