// The ringing window on the offscreen platform and the simulated device, its timers on the
// manual driver and its dialogs (quiz, confirmation, message box) answered by script.

#include "core/Alarm.h"
#include "core/RingingRecord.h"
#include "core/Storage.h"
#include "testing/TestSupport.h"
#include "testing/qt/GuiTestSupport.h"
#include "ui/framework/Controls.h"
#include "ui/ringing/AlarmDialog.h"
#include "ui/ringing/CloseAlarmDialog.h"
#include "ui/ringing/QuizDialog.h"
#include "ui/ringing/RingingFonts.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <fstream>
#include <set>

using namespace quellor;
using quellor::test::GuiTest;
using quellor::test::TempDir;

namespace {

// Registry key under LocalMachine that holds the AC and battery suspend timeouts. The fixture
// seeds both values; the tests expect the battery value to read 0 while the alarm rings and 60
// again once the window has ended.
const std::string kTimeouts = "System\\CurrentControlSet\\Control\\Power\\Timeouts";

// How the scripted handler answers the close confirmation. Yes clicks IDOK, No clicks IDCANCEL,
// and Timeout advances the manual timers by 5000 ms so that the confirmation's own countdown from
// five ends it with a no.
enum class Confirm { Yes, No, Timeout };

// One thing the user or the time does to a ringing window.
struct Event {
    // Play maps each kind to exactly one action on the window or the simulated device. Ring stops
    // playing the script after a Quit, or as soon as the window reports that it has ended.
    enum Kind {
        Wait,      // ms of time pass
        Tap,       // on the window's surface
        Key,       // a letter key
        Escape,    // the cancel key
        NextSound, // ">>"
        Vibration, // a click on the vibration box
        Slider,    // the user drags the volume slider to `value`
        End,       // the end button, the confirmation answered as `confirm`
        Close,     // the window is closed
        Quit,      // the modal loop ends without the window's doing (the program quits)
        // Both invoke the simulated notice's action buttons. NoticeEnd also copies `confirm`, so
        // the confirmation it opens is answered like the end button's.
        NoticeSnooze,
        NoticeEnd,
        Clock, // the wall clock jumps by `value` seconds (a suspend, a change of the time)
    } kind;
    // Milliseconds for Wait, the slider position for Slider and seconds for Clock. Every other
    // kind ignores it.
    int value = 0;
    // Read only by End and NoticeEnd, which store it in the fixture before acting.
    Confirm confirm = Confirm::Yes;
};

// Brace initialisation leaves confirm at its default of Yes.
Event Wait(int ms)
{
    return {Event::Wait, ms};
}
// For kinds that need no value. Because confirm stays Yes, Do(Event::NoticeEnd) answers its
// confirmation with Yes.
Event Do(Event::Kind kind)
{
    return {kind, 0};
}
// The value stays 0; only the answer matters for an End event.
Event End(Confirm answer)
{
    return {Event::End, 0, answer};
}
// A wall-clock jump with no timer ticks, unlike Wait. Play multiplies the seconds by 1000 for the
// simulated clock.
Event Jump(int seconds)
{
    return {Event::Clock, seconds};
}

// Fixture that builds a ringing alarm on a simulated device and drives its window through scripted
// events. Nested answers the quiz and confirmation dialogs the window opens, Play performs one
// event, and Ring runs the whole modal session.
class RingingWindowTest : public GuiTest {
protected:
    // Sets up one playable sound, a 10 s snooze, no quiz, vibration on, and the suspend timeouts
    // that the ringing overrides. Tests change the alarm before calling Ring, because the window
    // is only built there.
    RingingWindowTest()
    {
        sound = dir.file("wake.wav");
        // The file must exist on disk so the playlist holds a playable entry. Its content does not
        // matter, because the simulated media is told the file's properties directly.
        std::ofstream(sound) << "sound";
        device.media().files[sound] = SimMediaInfo{3.0, 0, true};
        alarm.SetPlaylist({sound});
        // Ten seconds of snooze is the source of every "10" countdown label the tests expect.
        alarm.SetSnooze(10);
        // With 0 no quiz opens in the cases that keep it, which is why their expected quiz lists
        // are empty.
        alarm.SetQuiz(0);
        alarm.SetRandom(0);
        // Makes Vibrating() true while the alarm rings, unless a test turns the box off.
        alarm.SetVibrate(1);
        alarm.SetTitle("Work");
        alarm.SetMessageText("The early train leaves at 8:05.");
        // Seeds 600 for AC and 60 for battery. The end tests compare the battery value with 60 to
        // see it put back.
        IRegistry& registry = device.registry();
        registry.createKey(RegistryHive::LocalMachine, kTimeouts);
        registry.setValue(RegistryHive::LocalMachine, kTimeouts, "ACSuspendTimeout",
                          RegistryValue::fromNumber(600));
        registry.setValue(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout",
                          RegistryValue::fromNumber(60));
        // Every dialog opened inside the ringing window lands here. The ringing window itself is
        // taken by modal.expect in Ring, and some tests replace this default.
        modal.setDefault([this](CDialog& d) { Nested(d); });
        // The wall clock keeps pace with the window's timers.
        timers.setOnTimePassed(
            [this](std::int64_t ms) { device.simClock().advanceMilliseconds(ms); });
    }

    // The dialogs the ringing window opens on top of itself.
    void Nested(CDialog& d)
    {
        // Records the quiz level in order of appearance, then clicks the button of the correct
        // digit so the quiz ends and the snooze can go on.
        if (auto* quiz = dynamic_cast<CQuizDialog*>(&d)) {
            quizzes.push_back(quiz->level());
            QTest::mouseClick(quiz->GetDlgItem(CQuizDialog::kDigitIds[quiz->answer()]),
                              Qt::LeftButton);
        } else if (dynamic_cast<CCloseAlarmDialog*>(&d)) {
            // Counts every confirmation shown, however it is answered.
            ++confirmations;
            switch (confirm) {
            case Confirm::Yes:
                QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
                break;
            case Confirm::No:
                QTest::mouseClick(d.GetDlgItem(IDCANCEL), Qt::LeftButton);
                break;
            case Confirm::Timeout:
                // Five seconds of manual time let the confirmation's countdown run from 5 to 0,
                // where it closes itself with a no.
                timers.advance(5000);
                break;
            }
        } else if (nested) {
            // Any other dialog, such as a second alarm window, goes to the test's hook. With no
            // hook set, this handler does nothing with it.
            nested(d);
        }
    }

    // Performs one scripted event synchronously. Each click, key or timer advance has run its
    // handlers by the time Play returns.
    void Play(CAlarmDialog& w, const Event& e)
    {
        switch (e.kind) {
        case Event::Wait:
            // Fires due timers in order. The fixture's onTimePassed moves the wall clock by the
            // same milliseconds, so wall-clock deadlines stay in step.
            timers.advance(e.value);
            break;
        case Event::Tap:
            // Clicks at (1, 1), the window's corner, to hit the surface rather than a control.
            QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(1, 1));
            break;
        case Event::Key:
        case Event::Escape: {
            // Keys go to the focused child when there is one, because that widget is where Qt
            // would deliver them.
            QWidget* target = w.focusWidget() ? w.focusWidget() : &w;
            QTest::keyClick(target, e.kind == Event::Key ? Qt::Key_A : Qt::Key_Escape);
            break;
        }
        case Event::NextSound:
            QTest::mouseClick(w.GetDlgItem(IDC_NEXT_SOUND), Qt::LeftButton);
            break;
        case Event::Vibration: {
            auto* box = w.GetDlgItemAs<QAbstractButton>(IDC_RING_VIBRATION);
            // Clicks near the left edge at half height, a point inside the box's own area, so the
            // click toggles it.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            break;
        }
        case Event::Slider: {
            auto* slider = w.GetDlgItemAs<QSlider>(IDC_RING_VOLUME);
            // Setting the position alone only moves the handle. triggerAction then applies it as a
            // user move, so the handlers that react to a drag run.
            slider->setSliderPosition(e.value);
            slider->triggerAction(QAbstractSlider::SliderMove);
            break;
        }
        case Event::End:
            // Stored before the click, because Nested reads it while the confirmation runs inside
            // that click.
            confirm = e.confirm;
            QTest::mouseClick(w.GetDlgItem(IDOK), Qt::LeftButton);
            break;
        case Event::Close:
            // A plain close. The end table expects IDCANCEL from it.
            w.close();
            break;
        // Deliberately nothing. Ring returns from the handler without closing, so the modal loop
        // ends with the window untouched.
        case Event::Quit:
            break;
        case Event::NoticeSnooze:
            device.simNotices().invoke(NoticeAction::Snooze);
            break;
        case Event::NoticeEnd:
            confirm = e.confirm;
            device.simNotices().invoke(NoticeAction::End);
            break;
        case Event::Clock:
            // Widened to 64 bits before multiplying. Eight hours become 28,800,000 ms, and larger
            // jumps would not overflow int.
            device.simClock().advanceMilliseconds(std::int64_t{e.value} * 1000);
            break;
        }
    }

    // Runs the window for the alarm, playing `events` and then `check` while it is open; it is
    // closed afterwards unless an event ended it. Returns the modal result.
    int Ring(const std::vector<Event>& events, const std::function<void(CAlarmDialog&)>& check = {})
    {
        // The window is built before expect registers the handler that runs once DoModal enters
        // its loop.
        CAlarmDialog window(&alarm, context);
        modal.expect([&](CDialog& d) {
            auto& w = static_cast<CAlarmDialog&>(d);
            // Settling first means every script starts with the sound already going, as it would
            // after the first paint.
            Settle(w);
            for (const Event& e : events) {
                Play(w, e);
                // When the window ends itself, or on Quit, the check is skipped. This is why
                // callers track whether it ran through `checked` or `open`.
                if (w.IsEnded() || e.kind == Event::Quit)
                    return;
            }
            if (check)
                check(w);
            // Without this close, DoModal would not return for windows that are still ringing.
            w.close();
        });
        int result = window.DoModal();
        return result;
    }

    // Lets the window be painted, after which its sound starts.
    static void Settle(CAlarmDialog& w)
    {
        // At most 20 rounds of event processing. A window without a session skips the loop and
        // passes the assertion.
        for (int i = 0; i < 20 && w.session() && !w.session()->soundStarted(); ++i)
            QCoreApplication::processEvents();
        // ASSERT only returns from Settle itself. The calling handler goes on with the next
        // events.
        ASSERT_TRUE(!w.session() || w.session()->soundStarted()) << "no sound after the paint";
    }

    // Collects the timer ids from 1 to 8 that are running, so a whole set can be compared with a
    // table row.
    static std::set<int> Running(const CAlarmDialog& w)
    {
        std::set<int> out;
        for (int id = 1; id <= 8; ++id)
            if (w.IsTimerRunning(id))
                out.insert(id);
        return out;
    }

    // The first simulated LED in state 1 counts as vibrating. at(0) throws if the device has no
    // LEDs.
    bool Vibrating() { return device.simLeds().states().at(0) == 1; }
    // Both a playing flag and a live player are needed. A stopped player that still exists does
    // not count.
    bool Sounding() { return device.media().playing && device.media().playersAlive > 0; }

    TempDir dir;
    std::string sound;
    // All tests share this alarm. The constructor configures it, and tests override it before
    // Ring.
    CAlarm alarm{0};
    // Written by End and NoticeEnd events, read by Nested when the confirmation opens.
    Confirm confirm = Confirm::Yes;
    // Quiz levels in the order the quizzes appeared, compared after the window has closed.
    std::vector<int> quizzes;
    int confirmations = 0;
    // Empty unless a test needs to handle a dialog other than the quiz or the confirmation.
    std::function<void(CDialog&)> nested;
};

// --- The states of a ringing alarm -----------------------------------------------------------

struct StateCase {
    // Shown as the parameter's name through PrintTo.
    const char* name;
    // Copied to the alarm before ringing. 0 and -5 cases check that the alarm rings again after
    // one second.
    int snooze;
    // Copied to the alarm. The rows show 1 asks at the first snooze and 3 first asks at the third
    // ring.
    int quiz;
    std::vector<Event> events;
    // While the window is still open afterwards:
    std::set<int> timers;
    const char* snoozeLabel;
    // Rings so far, counting the first. Each snooze that runs out adds one.
    int ringCount;
    bool vibrating;
    bool sounding;
    // Levels of the quizzes answered during the script, in order.
    std::vector<int> quizLevels;
};

// Lets gtest print the row's name instead of its bytes when a case fails.
void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixture plus table: each row of StateCase becomes one test.
class RingingStates : public RingingWindowTest, public testing::WithParamInterface<StateCase> {};

TEST_P(RingingStates, EventsLeadToTheTimersLabelsAndSoundOfTheState)
{
    // The row outlives the test body, so keeping a reference to it is enough.
    const StateCase& c = GetParam();
    alarm.SetSnooze(c.snooze);
    alarm.SetQuiz(c.quiz);
    // Stays false if an event ended the window before the check could run, and the test then
    // fails.
    bool checked = false;
    Ring(c.events, [&](CAlarmDialog& w) {
        checked = true;
        EXPECT_EQ(Running(w), c.timers);
        // For example, in "countdown" a tap and 3000 ms leave 10 - 3 = 7 s.
        // "tap_while_dark_only_lights" waits 6000 ms, past the five seconds after which the
        // backlight goes dark, so its second tap only lights the screen and the label shows 10 - 6
        // = 4.
        EXPECT_EQ(w.GetDlgItemText(IDC_SNOOZE_COUNTDOWN).toStdString(), c.snoozeLabel);
        // In "quiz_from_third_ring" four taps with 10 s between them count rings 1 to 4. The quiz
        // appears at the third and fourth snoozes with levels 0 and 1.
        EXPECT_EQ(w.ringCount(), c.ringCount);
        EXPECT_EQ(Vibrating(), c.vibrating);
        EXPECT_EQ(Sounding(), c.sounding);
    });
    EXPECT_TRUE(checked);
    // Compared after Ring returns, so quizzes answered at any point of the script count.
    EXPECT_EQ(quizzes, c.quizLevels);
}

// Timers: 1 snooze countdown, 2 fade-in, 3 next sound, 4 length poll, 6 keep in front, 7 clock,
// 8 backlight. The sound lasts 3 s; its length is known at the first poll, 100 ms in.
INSTANTIATE_TEST_SUITE_P(
    Table, RingingStates,
    testing::Values(
        StateCase{"ringing", 10, 0, {Wait(200)}, {2, 3, 6, 7}, "", 1, true, true, {}},
        StateCase{"tap_snoozes",
                  10,
                  0,
                  {Wait(200), Do(Event::Tap)},
                  {1, 7, 8},
                  "10",
                  1,
                  false,
                  false,
                  {}},
        StateCase{"key_snoozes",
                  10,
                  0,
                  {Wait(200), Do(Event::Key)},
                  {1, 7, 8},
                  "10",
                  1,
                  false,
                  false,
                  {}},
        StateCase{
            "countdown", 10, 0, {Do(Event::Tap), Wait(3000)}, {1, 7, 8}, "7", 1, false, false, {}},
        StateCase{"snooze_runs_out",
                  10,
                  0,
                  {Do(Event::Tap), Wait(10000)},
                  {2, 4, 7},
                  "",
                  2,
                  true,
                  true,
                  {}},
        StateCase{"tap_while_lit_restarts",
                  10,
                  0,
                  {Do(Event::Tap), Wait(3000), Do(Event::Tap)},
                  {1, 7, 8},
                  "10",
                  1,
                  false,
                  false,
                  {}},
        StateCase{"tap_while_dark_only_lights",
                  10,
                  0,
                  {Do(Event::Tap), Wait(6000), Do(Event::Tap)},
                  {1, 7, 8},
                  "4",
                  1,
                  false,
                  false,
                  {}},
        StateCase{"next_sound_ends_snooze",
                  10,
                  0,
                  {Do(Event::Tap), Wait(3000), Do(Event::NextSound)},
                  {2, 4, 7, 8},
                  "",
                  1,
                  true,
                  true,
                  {}},
        StateCase{"confirmation_no",
                  10,
                  0,
                  {Wait(200), End(Confirm::No)},
                  {1, 7, 8},
                  "10",
                  1,
                  false,
                  false,
                  {}},
        StateCase{"confirmation_timeout",
                  10,
                  0,
                  {Wait(200), End(Confirm::Timeout)},
                  {1, 7, 8},
                  "10",
                  1,
                  false,
                  false,
                  {}},
        StateCase{"vibration_box_off",
                  10,
                  0,
                  {Wait(200), Do(Event::Vibration)},
                  {2, 3, 6, 7, 8},
                  "",
                  1,
                  false,
                  true,
                  {}},
        StateCase{
            "quiz_at_first_snooze", 10, 1, {Do(Event::Tap)}, {1, 7, 8}, "10", 1, false, false, {0}},
        StateCase{"quiz_from_third_ring",
                  10,
                  3,
                  {Do(Event::Tap), Wait(10000), Do(Event::Tap), Wait(10000), Do(Event::Tap),
                   Wait(10000), Do(Event::Tap)},
                  {1, 7, 8},
                  "10",
                  4,
                  false,
                  false,
                  {0, 1}},
        StateCase{"snooze_of_zero_rings_again",
                  0,
                  0,
                  {Do(Event::Tap), Wait(1000)},
                  {2, 4, 7},
                  "",
                  2,
                  true,
                  true,
                  {}},
        StateCase{"negative_snooze_rings_again",
                  -5,
                  0,
                  {Do(Event::Tap), Wait(1000)},
                  {2, 4, 7},
                  "",
                  2,
                  true,
                  true,
                  {}},
        StateCase{"notice_snooze_is_a_tap",
                  10,
                  0,
                  {Wait(200), Do(Event::NoticeSnooze)},
                  {1, 7, 8},
                  "10",
                  1,
                  false,
                  false,
                  {}},
        StateCase{"notice_end_asks_first",
                  10,
                  0,
                  {Wait(200), Event{Event::NoticeEnd, 0, Confirm::No}},
                  {1, 7, 8},
                  "10",
                  1,
                  false,
                  false,
                  {}}));

// --- How the window ends ---------------------------------------------------------------------

struct EndCase {
    // Shown as the parameter's name through PrintTo.
    const char* name;
    std::vector<Event> events;
    // The modal result DoModal must return: IDOK when the end was confirmed, IDCANCEL otherwise.
    int result;
    // Whether the built-in end sound was the only sound played after the window ended.
    bool endSound;
};

// Lets gtest print the row's name when a case fails.
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixture plus table: each EndCase row becomes one test.
class RingingEnds : public RingingWindowTest, public testing::WithParamInterface<EndCase> {};

// However the window ends, nothing of the ringing is left: no vibration, no timer, no player, no
// notice, the forced volume and its mute switch back, the suspend timeouts back. Only the end
// button's Yes plays the end sound.
TEST_P(RingingEnds, NothingOfTheRingingIsLeftAfterwards)
{
    const EndCase& c = GetParam();
    // Turns on the end-sound setting through storage on the same registry and clock the window
    // uses.
    CStorage(device.registry(), device.clock()).WriteSetting(kSettingEndSound, 1);
    // Forces volume 50 over a device volume and mute state set beforehand. The checks below can
    // then see both put back.
    alarm.SetForceVolume(1);
    alarm.SetVolume(50);
    device.simVolume().setWord(0x1234);
    device.simVolume().setMute(true);
    // The script must end the window itself or quit; otherwise Ring closes it and the result is
    // IDCANCEL.
    EXPECT_EQ(Ring(c.events), c.result);
    EXPECT_FALSE(Vibrating());
    // Counts every timer on the manual driver, including timers of nested dialogs.
    EXPECT_EQ(timers.runningCount(), 0);
    EXPECT_EQ(device.media().playersAlive, 0);
    EXPECT_TRUE(device.simNotices().shown().empty());
    EXPECT_EQ(device.simVolume().word(), 0x1234u);
    EXPECT_TRUE(device.simVolume().isMuted());
    EXPECT_EQ(device.registry().value(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout"),
              RegistryValue::fromNumber(60));
    // The record kept for a restart after a kill has to be removed once the ringing is over.
    EXPECT_EQ(LoadRingingRecord(device.registry()), std::nullopt);
    // The row decides whether the end sound played. The list must be empty or hold only
    // kEndSoundId.
    EXPECT_EQ(device.simSounds().played(),
              c.endSound ? std::vector<int>{kEndSoundId} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, RingingEnds,
    testing::Values(EndCase{"confirmed", {Wait(200), End(Confirm::Yes)}, IDOK, true},
                    EndCase{"confirmed_in_a_snooze",
                            {Do(Event::Tap), Wait(500), End(Confirm::Yes)},
                            IDOK,
                            true},
                    EndCase{"closed", {Wait(200), Do(Event::Close)}, IDCANCEL, true},
                    EndCase{"escape", {Wait(200), Do(Event::Escape)}, IDCANCEL, false},
                    EndCase{"quit", {Wait(200), Do(Event::Quit)}, IDCANCEL, false},
                    EndCase{"notice_end", {Wait(200), Do(Event::NoticeEnd)}, IDOK, true},
                    EndCase{"snooze_slept_through",
                            {Do(Event::Tap), Jump(8 * 3600), Wait(1000)},
                            IDCANCEL,
                            false}));

// A snooze ends at a deadline on the wall clock: a suspend or a change of the time counts. The
// snooze of 10 s begins at 0.2 s; the countdown notices the jump at its next tick.
TEST_F(RingingWindowTest, ASnoozeEndsAtItsDeadlineOnTheWallClock)
{
    // One row per clock jump that happens during the snooze.
    struct Case {
        const char* name;
        int jump;
        bool ended;
        const char* label; // while the window is open
        int ringCount;
    } cases[] = {
        {"on by 5 minutes: rings at once", 5 * 60, false, "", 2},
        {"on by 8 hours: missed", 8 * 3600, true, "", 1},
        {"back by an hour: the deadline stays", -3600, false, "3609", 1},
    };
    for (const Case& c : cases) {
        // Every row resets the clock, so the deadline below holds for each of them.
        device.simClock().set(test::Local(2026, 12, 16, 7, 30));
        const TimePoint deadline = test::Local(2026, 12, 16, 7, 30, 10);
        // The told notices build up across rows in the same fixture, so only the growth is
        // compared.
        const std::size_t toldBefore = device.simNotices().told().size();
        bool open = false;
        Ring({Wait(200), Do(Event::Tap), Jump(c.jump), Wait(1000)}, [&](CAlarmDialog& w) {
            open = true;
            EXPECT_EQ(w.GetDlgItemText(IDC_SNOOZE_COUNTDOWN).toStdString(), c.label) << c.name;
            EXPECT_EQ(w.ringCount(), c.ringCount) << c.name;
            EXPECT_EQ(Sounding(), c.ringCount == 2) << c.name;
            // While the window is open, no row may have marked the alarm as missed.
            EXPECT_EQ(w.session()->missed(), std::nullopt) << c.name;
        });
        EXPECT_EQ(open, !c.ended) << c.name;
        const auto& told = device.simNotices().told();
        // Exactly one new notice, and only for the row that ended as missed.
        ASSERT_EQ(told.size(), toldBefore + (c.ended ? 1 : 0)) << c.name;
        if (c.ended) {
            EXPECT_EQ(told.back().first, "Missed alarm");
            EXPECT_NE(told.back().second.find("12/16/2026 7:30:10 AM"), std::string::npos)
                << told.back().second;
            // Storage keeps the missed deadline under the alarm's key name.
            EXPECT_EQ(app.storage().ReadMissed(alarm.GetKeyName()), deadline);
        }
    }
}

TEST_F(RingingWindowTest, WhileItRingsTheDeviceStaysAwakeLitAndLoudEnough)
{
    // Forced volume 50 over the device word and mute set next, as in the end tests.
    alarm.SetForceVolume(1);
    alarm.SetVolume(50);
    device.simVolume().setWord(0x1234);
    device.simVolume().setMute(true);
    Ring({Wait(200)}, [&](CAlarmDialog&) {
        // While ringing, the battery suspend timeout reads 0 in place of the seeded 60.
        EXPECT_EQ(
            device.registry().value(RegistryHive::LocalMachine, kTimeouts, "BattSuspendTimeout"),
            RegistryValue::fromNumber(0));
        EXPECT_TRUE(device.simPower().suspendBlocked());
        EXPECT_EQ(device.simPower().backlight(), DevicePowerState::D0);
        // The device volume no longer holds the user's value and is unmuted.
        EXPECT_EQ(device.simVolume().word(), 32767u);
        EXPECT_FALSE(device.simVolume().isMuted());
        // What a start after a kill would put back: the user's values, not ours.
        std::optional<RingingRecord> record = LoadRingingRecord(device.registry());
        ASSERT_TRUE(record);
        ASSERT_TRUE(record->volume);
        EXPECT_EQ(record->volume->word, 0x1234u);
        EXPECT_EQ(record->volume->muted, true);
        ASSERT_TRUE(record->settings);
        // The second saved setting holds 60, the battery timeout from before the ringing.
        EXPECT_EQ(record->settings->at(1).value, RegistryValue::fromNumber(60));
    });
    // Both are released once the window has ended.
    EXPECT_FALSE(device.simPower().suspendBlocked());
    EXPECT_EQ(device.simPower().backlight(), std::nullopt);
}

TEST_F(RingingWindowTest, BacklightGoesDarkAfterFiveSecondsOfASnoozeAndComesBackToRing)
{
    // The tap starts the 10 s snooze, and after five seconds the backlight is in D3. Five more
    // seconds end the snooze, and the new ring lights it again.
    Ring({Do(Event::Tap), Wait(5000)}, [&](CAlarmDialog&) {
        EXPECT_EQ(device.simPower().backlight(), DevicePowerState::D3);
        timers.advance(5000);
        EXPECT_EQ(device.simPower().backlight(), DevicePowerState::D0);
    });
}

TEST_F(RingingWindowTest, SliderSetsTheVolumeAtOnceAndTheFadeTargetToAtLeastTen)
{
    // Position 4 is below the fade target's floor, which this test pins at 10.
    Ring({Wait(200), {Event::Slider, 4}}, [&](CAlarmDialog& w) {
        // The player volume takes the slider value at once, and the fade-in timer 2 is no longer
        // running.
        EXPECT_EQ(device.media().volume, 4);
        EXPECT_FALSE(w.IsTimerRunning(2));
        EXPECT_EQ(w.session()->playback().RampTarget(), 10);
        // The next sound fades in up to 10.
        QTest::mouseClick(w.GetDlgItem(IDC_NEXT_SOUND), Qt::LeftButton);
        // One second of fade after the next sound reaches the target of 10.
        timers.advance(1000);
        EXPECT_EQ(device.media().volume, 10);
    });
}

TEST_F(RingingWindowTest, VibrationBoxDuringASnoozeOnlyChangesTheAlarm)
{
    // The box is clicked while snoozing, when nothing vibrates.
    Ring({Do(Event::Tap), Do(Event::Vibration)}, [&](CAlarmDialog&) {
        EXPECT_FALSE(Vibrating());
        EXPECT_EQ(alarm.GetVibrate(), 0);
        // Vibration stays off when the snooze runs out, because the alarm's flag was cleared.
        timers.advance(10000); // the next ring follows the alarm's flag
        EXPECT_FALSE(Vibrating());
    });
}

TEST_F(RingingWindowTest, StartsWithTheLabelsItsTextsAndANoticeInTheLanguage)
{
    // The offset selects the strings that the expectations below are written in.
    app.SetLanguageOffset(1000);
    // An empty script: the check runs right after the window has settled.
    Ring({}, [&](CAlarmDialog& w) {
        EXPECT_EQ(w.GetDlgItemText(IDOK), "Alarm beenden");
        EXPECT_EQ(w.GetDlgItemText(IDC_RING_VIBRATION), "vibrieren");
        EXPECT_EQ(w.GetDlgItemText(IDC_SNOOZE_HINT), "Tippen zum Schlummern...");
        EXPECT_EQ(w.GetDlgItemText(IDC_ALARM_TITLE), "Work");
        EXPECT_EQ(w.GetDlgItemText(IDC_ALARM_MESSAGE), "The early train leaves at 8:05.");
        EXPECT_TRUE(w.GetDlgItemAs<QAbstractButton>(IDC_RING_VIBRATION)->isChecked());
        // Exactly one notice is shown, carrying the alarm's title, its message and the translated
        // button labels.
        auto notices = device.simNotices().shown();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].summary, "Work");
        EXPECT_EQ(notices[0].body, "The early train leaves at 8:05.");
        EXPECT_EQ(notices[0].snoozeLabel, "Schlummern");
        EXPECT_EQ(notices[0].endLabel, "Alarm beenden");
    });
}

TEST_F(RingingWindowTest, ANoticeDroppedAfterItsSnoozeComesBackWhenTheAlarmRingsAgain)
{
    // Snoozing from the notice removes it. When the 10 s snooze runs out, a new notice is shown.
    Ring({Wait(200), Do(Event::NoticeSnooze)}, [&](CAlarmDialog&) {
        EXPECT_TRUE(device.simNotices().shown().empty());
        timers.advance(10000);
        EXPECT_EQ(device.simNotices().shown().size(), 1u);
    });
}

TEST_F(RingingWindowTest, WithoutANotificationServiceItRingsAllTheSame)
{
    // The alarm still sounds and vibrates with the notice service off.
    device.simNotices().setAvailable(false);
    Ring({Wait(200)}, [&](CAlarmDialog&) {
        EXPECT_TRUE(Sounding());
        EXPECT_TRUE(Vibrating());
    });
}

TEST_F(RingingWindowTest, PlayerThatCannotBeMadeIsToldOnceAndTheAlarmRingsOnWithoutSound)
{
    // Player creation fails. Vibration goes on, and only timers 6 and 7 run.
    device.media().playerAvailable = false;
    Ring({Wait(200)}, [&](CAlarmDialog& w) {
        EXPECT_TRUE(Vibrating());
        EXPECT_EQ(Running(w), (std::set<int>{6, 7}));
        // A tap still snoozes with the full 10 s label although nothing sounds.
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(w.GetDlgItemText(IDC_SNOOZE_COUNTDOWN), "10");
    });
    // The failure is reported in one message box for the whole session.
    ASSERT_EQ(modal.messageBoxes().size(), 1u);
    EXPECT_EQ(modal.messageBoxes()[0], "Couldn't initialize the Windows Media Player!");
}

TEST_F(RingingWindowTest, PlaylistsWithoutAPlayableFileRingWithoutAMessage)
{
    struct Case {
        const char* name;
        StringList playlist;
        // Counted over 4500 ms of ringing. An empty playlist plays none.
        int substitutes; // built-in sounds within 4.5 s
    };
    for (const Case& c : {Case{"empty", {}, 0}, Case{"missing", {dir.file("gone.mp3")}, 3},
                          Case{"folder", {dir.path()}, 3}}) {
        SCOPED_TRACE(c.name);
        // Cleared per row so that each count starts at zero.
        device.simSounds().clear();
        alarm.SetPlaylist(c.playlist);
        Ring({Wait(4500)}, [&](CAlarmDialog&) { EXPECT_TRUE(Vibrating()); });
        EXPECT_EQ(static_cast<int>(device.simSounds().played().size()), c.substitutes);
    }
    // No row opens a message box, unlike the failed player above.
    EXPECT_TRUE(modal.messageBoxes().empty());
}

TEST_F(RingingWindowTest, ConfirmationDeclinedTwiceOpensAFreshCountdownEachTime)
{
    std::vector<std::string> labels;
    // The confirmation is handled by the replaced default below, so the hook stays empty.
    nested = {};
    // Replaces Nested: every nested dialog must be a confirmation. The handler records its label,
    // waits 2000 ms, records it again and declines.
    modal.setDefault([&](CDialog& d) {
        ASSERT_NE(dynamic_cast<CCloseAlarmDialog*>(&d), nullptr);
        labels.push_back(d.GetDlgItemText(IDC_CLOSE_COUNTDOWN).toStdString());
        timers.advance(2000);
        labels.push_back(d.GetDlgItemText(IDC_CLOSE_COUNTDOWN).toStdString());
        QTest::mouseClick(d.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    // The tap snoozes first, so each IDOK click opens a confirmation on top of a snooze.
    Ring({Do(Event::Tap)}, [&](CAlarmDialog& w) {
        QTest::mouseClick(w.GetDlgItem(IDOK), Qt::LeftButton);
        QTest::mouseClick(w.GetDlgItem(IDOK), Qt::LeftButton);
        // After two declines that let 4000 ms pass, the snooze label still shows 10.
        EXPECT_EQ(w.GetDlgItemText(IDC_SNOOZE_COUNTDOWN), "10");
    });
    // "5" and "3" twice: each confirmation starts its countdown from five again.
    EXPECT_EQ(labels, (std::vector<std::string>{"5", "3", "5", "3"}));
}

TEST_F(RingingWindowTest, ASecondAlarmOpensOnTopAndTheFirstRingsOnAfterIt)
{
    // A second alarm forced to volume 20, while the first is forced to 80 over a user word of
    // 0x2222.
    CAlarm second(0);
    second.SetTitle("Second");
    second.SetPlaylist({sound});
    second.SetQuiz(0);
    second.SetForceVolume(1);
    second.SetVolume(20);
    alarm.SetForceVolume(1);
    alarm.SetVolume(80);
    device.simVolume().setWord(0x2222);
    // Runs the second window: it is the top window, the device carries the volume of 20, three
    // seconds pass, and the window is closed.
    nested = [&](CDialog& d) {
        auto& w = static_cast<CAlarmDialog&>(d);
        Settle(w);
        EXPECT_TRUE(w.isTopWindow());
        EXPECT_EQ(device.simVolume().word(), CPlayback::DeviceVolumeWord(20));
        timers.advance(3000);
        w.close();
    };
    Ring({Wait(200)}, [&](CAlarmDialog& first) {
        // Opened inside the first window's modal loop. Nested passes it to the hook above.
        CAlarmDialog on(&second, context);
        EXPECT_EQ(on.DoModal(), IDCANCEL);
        EXPECT_TRUE(first.isTopWindow());
        // The first one's volume is forced again by nobody: the second put back what it found.
        EXPECT_EQ(device.simVolume().word(), CPlayback::DeviceVolumeWord(80));
        // The record still holds what the user had.
        std::optional<RingingRecord> record = LoadRingingRecord(device.registry());
        ASSERT_TRUE(record && record->volume);
        EXPECT_EQ(record->volume->word, 0x2222u);
        // The first window keeps its player and its next-sound timer 3 through the second one's
        // session.
        EXPECT_TRUE(first.session()->playback().HasPlayer());
        EXPECT_EQ(Running(first).count(3), 1u);
    });
    // Only after the first window ends do the user's word and the missing record come back.
    EXPECT_EQ(device.simVolume().word(), 0x2222u);
    EXPECT_EQ(LoadRingingRecord(device.registry()), std::nullopt);
}

TEST_F(RingingWindowTest, TheSoundStartsOnceTheWindowIsPaintedOrAtTheUsersFirstAction)
{
    // Runs twice: once settled by paint, once with a tap before any paint.
    for (bool painted : {true, false}) {
        // Cleared per run so that the single "player created" line can be counted.
        device.recorder().clear();
        CAlarmDialog window(&alarm, context);
        modal.expect([&](CDialog& d) {
            auto& w = static_cast<CAlarmDialog&>(d);
            // Alarm mode is on before anything is shown; the player is not made yet.
            EXPECT_EQ(device.simPower().backlight(), DevicePowerState::D0);
            EXPECT_FALSE(w.session()->soundStarted());
            EXPECT_TRUE(device.recorder().linesStartingWith("player").empty());
            if (painted) {
                Settle(w);
                EXPECT_TRUE(Sounding());
            } else {
                // A tap before the paint starts the session's sound and snoozes in the same step,
                // so nothing is sounding.
                QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(1, 1));
                EXPECT_TRUE(w.session()->soundStarted());
                EXPECT_EQ(w.GetDlgItemText(IDC_SNOOZE_COUNTDOWN), "10");
                EXPECT_FALSE(Sounding());
            }
            w.close();
        });
        window.DoModal();
        // Exactly one player is made on either path.
        EXPECT_EQ(device.recorder().linesStartingWith("player created").size(), 1u);
    }
}

TEST_F(RingingWindowTest, WindowWithoutAnAlarmEndsAtOnce)
{
    // With a null alarm, DoModal returns IDCANCEL at once. No handler runs and the device logs
    // nothing.
    CAlarmDialog window(nullptr, context);
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    EXPECT_TRUE(modal.runs().empty());
    EXPECT_TRUE(device.recorder().lines().empty());
}

// --- Layout ----------------------------------------------------------------------------------

TEST_F(RingingWindowTest, CoversTheWholeScreenOnPhonesAndDesktopsWithTheLayoutInTheMiddle)
{
    struct Case {
        int width, height;
    };
    // Portrait, landscape, square, tall phone and two desktop sizes.
    for (Case c : {Case{240, 320}, Case{320, 240}, Case{240, 240}, Case{360, 720}, Case{1280, 800},
                   Case{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The window is built inside Ring after this call, so it lays out for the new size.
        screen().setSize(c.width, c.height);
        Ring({}, [&](CAlarmDialog& w) {
            EXPECT_EQ(w.geometry(), QRect(0, 0, c.width, c.height));
            QRect used;
            // Each control has to lie inside the window, and their union is built up for the
            // checks below.
            for (QWidget* control : w.controls()) {
                EXPECT_TRUE(w.rect().contains(control->geometry()))
                    << ControlId(control).value_or(0);
                used |= control->geometry();
            }
            // The template fills the screen in one direction and is centred in both.
            EXPECT_LE(std::abs(used.center().x() - c.width / 2), c.width / 20 + 2);
            // At 1280x800 the union must span at least 1152 px of width or 720 px of height.
            EXPECT_TRUE(used.width() * 10 >= c.width * 9 || used.height() * 10 >= c.height * 9);
        });
    }
}

TEST_F(RingingWindowTest, TurningTheScreenLaysOutAgainOnceAndRefitsTheTexts)
{
    Ring({}, [&](CAlarmDialog& w) {
        auto* title = w.GetDlgItemAs<QLabel>(IDC_ALARM_TITLE);
        const QRect portrait = title->geometry();
        // Turning to landscape moves the title, switches the layout shape and refits the texts.
        screen().setSize(320, 240);
        EXPECT_NE(title->geometry(), portrait);
        EXPECT_EQ(w.layoutShape(), ScreenShape::Landscape);
        EXPECT_EQ(title->text(), "Work");
        EXPECT_EQ(w.GetDlgItemText(IDOK), "End alarm");
        // A size message that keeps the shape changes nothing.
        title->setText("kept");
        // The label text set just before survives because a size message with the same shape does
        // no new layout.
        w.SendMessage(Message::Size);
        EXPECT_EQ(title->text(), "kept");
        screen().setSize(240, 320);
        // Turning back gives the exact portrait geometry again.
        EXPECT_EQ(title->geometry(), portrait);
    });
}

TEST_F(RingingWindowTest, TextFitEndsAndNeverDrawsOutsideItsLabel)
{
    struct Case {
        const char* name;
        std::string title;
        bool fits;
    };
    // Repeats "alarm " until it has at least 10000 characters: text that can wrap but never fits.
    const std::string words = [] {
        std::string s;
        while (s.size() < 10000)
            s += "alarm ";
        return s;
    }();
    for (const Case& c : {Case{"short", "Work", true}, Case{"words", words, false},
                          Case{"one_word", std::string(10000, 'W'), false}}) {
        SCOPED_TRACE(c.name);
        alarm.SetTitle(c.title);
        alarm.SetMessageText(c.title);
        Ring({}, [&](CAlarmDialog& w) {
            for (int id : {IDC_ALARM_TITLE, IDC_ALARM_MESSAGE}) {
                auto* label = w.GetDlgItemAs<QLabel>(id);
                // Recomputes the fit for the label's size and the window's scale, to compare with
                // what the window applied.
                TextFit fit =
                    FitTextToLabel(QString::fromStdString(c.title), label->size(), w.dialogScale());
                EXPECT_EQ(fit.fits, c.fits);
                // Even text that does not fit keeps at least the minimum point size.
                EXPECT_GE(fit.points, kFitMinimumPoints);
                EXPECT_EQ(label->font().pixelSize(), fit.font.pixelSize());
                EXPECT_TRUE(w.rect().contains(label->geometry()));
                // What the label shows fits it: the whole text, or what fits of it.
                QRect measured =
                    QFontMetrics(label->font())
                        .boundingRect(QRect(QPoint(), label->size()),
                                      Qt::TextWordWrap | Qt::AlignHCenter, label->text());
                // Measures the shown text word-wrapped and centred the way the label draws it. The
                // result must stay inside the label.
                EXPECT_TRUE(QRect(QPoint(), label->size()).contains(measured))
                    << measured.width() << "x" << measured.height() << " in " << label->width()
                    << "x" << label->height() << " lines " << label->text().count(QChar(10)) + 1;
                // The full title is shown exactly when it fits.
                EXPECT_EQ(label->text() == QString::fromStdString(c.title), c.fits);
                if (!c.fits) {
                    // Shortened text ends with the horizontal ellipsis character.
                    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
                }
            }
        });
    }
}

TEST_F(RingingWindowTest, EmptyTitleKeepsTheTemplatesEmptyLabelAndFont)
{
    alarm.SetTitle("");
    Ring({}, [&](CAlarmDialog& w) {
        auto* title = w.GetDlgItemAs<QLabel>(IDC_ALARM_TITLE);
        EXPECT_TRUE(title->text().isEmpty());
        // The title keeps the window's own font because no fit runs for an empty text.
        EXPECT_EQ(title->font(), w.font());
        // An empty title makes the notice summary fall back to the name shown here.
        EXPECT_EQ(device.simNotices().shown().at(0).summary, "Quellor");
    });
}

TEST_F(RingingWindowTest, ClockShowsTheTimeInTheDevicesFormatEverySecond)
{
    // Fixes the time zone so that the local time set below shows as written.
    test::TzGuard tz("UTC");
    device.simClock().set(test::Local(2025, 3, 14, 7, 30, 0));
    Ring({}, [&](CAlarmDialog& w) {
        EXPECT_EQ(w.GetDlgItemText(IDC_CLOCK), "07:30:00");
        // Every second in the device's own format (here "h:mm:ss tt").
        timers.advance(1000);
        EXPECT_EQ(w.GetDlgItemText(IDC_CLOCK), "7:30:01 AM");
    });
}

// --- The quiz and the confirmation -----------------------------------------------------------

class QuizWindowTest : public GuiTest {};

TEST_F(QuizWindowTest, OnlyTheRightDigitEndsIt)
{
    // A level 2 quiz checked on its own outside a ringing window.
    CQuizDialog quiz(2, context);
    modal.expect([&](CDialog& d) {
        auto& q = static_cast<CQuizDialog&>(d);
        // (answer + 1) % 10 is always a different digit. An answer of 9 gives 0.
        const int wrong = (q.answer() + 1) % 10;
        QTest::mouseClick(q.GetDlgItem(CQuizDialog::kDigitIds[wrong]), Qt::LeftButton);
        EXPECT_FALSE(q.IsEnded());
        QWidget* focus = q.focusWidget() ? q.focusWidget() : &q;
        // Typing a digit key acts like its button. The wrong digit leaves the quiz open as well.
        QTest::keyClick(focus, static_cast<Qt::Key>(Qt::Key_0 + wrong));
        EXPECT_FALSE(q.IsEnded());
        QTest::keyClick(focus, static_cast<Qt::Key>(Qt::Key_0 + q.answer()));
        EXPECT_TRUE(q.IsEnded());
    });
    EXPECT_EQ(quiz.DoModal(), IDOK);
}

TEST_F(QuizWindowTest, SizesItselfByShapeAndKeepsItsProblemWhenTurned)
{
    struct Case {
        int width, height;
        QSize size;
        int templateId;
    };
    // Screen size, expected dialog size and template id. Each row is turned later by swapping
    // width and height.
    for (Case c : {Case{240, 320, {188, 265}, 185}, Case{480, 640, {376, 530}, 185},
                   Case{320, 240, {276, 156}, 186}, Case{240, 240, {225, 195}, 210}}) {
        // The trace names the template id, so a failure shows which layout failed.
        SCOPED_TRACE(c.templateId);
        screen().setSize(c.width, c.height);
        CQuizDialog quiz(0, context);
        modal.expect([&](CDialog& d) {
            EXPECT_EQ(d.size(), c.size);
            EXPECT_EQ(d.geometry().center(), QRect(0, 0, c.width, c.height).center());
            // The layout size comes from the template id of the row.
            EXPECT_EQ(d.layoutSize(), c.templateId == 185   ? QSize(124, 162)
                                      : c.templateId == 186 ? QSize(183, 95)
                                                            : QSize(150, 120));
            const QString problem = d.GetDlgItemText(IDC_PROBLEM);
            EXPECT_FALSE(problem.isEmpty());
            // Turning swaps the screen size while the dialog is open. The problem text stays and
            // the dialog is centred again.
            screen().setSize(c.height, c.width);
            EXPECT_EQ(d.GetDlgItemText(IDC_PROBLEM), problem);
            EXPECT_EQ(d.geometry().center(), QRect(0, 0, c.height, c.width).center());
            // Ends with IDCANCEL so that DoModal returns.
            d.EndDialog(IDCANCEL);
        });
        quiz.DoModal();
    }
}

TEST_F(QuizWindowTest, TwoQuizzesOpenedInTheSameSecondAskTheSame)
{
    // A fixed clock, so the first two quizzes start in the same second.
    device.simClock().set(1700000000);
    std::vector<QString> problems;
    for (int i = 0; i < 3; ++i) {
        // The third quiz opens one second later.
        if (i == 2)
            device.simClock().advance(1);
        CQuizDialog quiz(5, context);
        modal.expect([&](CDialog& d) {
            // Records each problem, then cancels so that the next quiz can open.
            problems.push_back(static_cast<CQuizDialog&>(d).problemText());
            d.EndDialog(IDCANCEL);
        });
        quiz.DoModal();
    }
    // The same second gives the same problem.
    EXPECT_EQ(problems[0], problems[1]);
    // A second later the generator starts elsewhere (its first numbers are hardly ever equal).
    EXPECT_NE(problems[1], problems[2]);
}

TEST_F(QuizWindowTest, ConfirmationCountsDownFromFiveAndSaysNoAtZero)
{
    // The offset selects the strings checked below.
    app.SetLanguageOffset(5000);
    CCloseAlarmDialog confirmation(context);
    std::vector<std::string> seen;
    modal.expect([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_CLOSE_QUESTION), "Alarm kapatılsın mı?");
        EXPECT_EQ(d.GetDlgItemText(IDOK), "Evet");
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "Hayır");
        // Reads the label before each of up to five seconds. The countdown goes 5, 4, 3, 2, 1.
        for (int i = 0; i < 5 && !d.IsEnded(); ++i) {
            seen.push_back(d.GetDlgItemText(IDC_CLOSE_COUNTDOWN).toStdString());
            timers.advance(1000);
        }
        // After five seconds the label reads 0 and the dialog has ended itself.
        seen.push_back(d.GetDlgItemText(IDC_CLOSE_COUNTDOWN).toStdString());
        EXPECT_TRUE(d.IsEnded());
    });
    // Reaching zero gives IDCANCEL, the same result as clicking no.
    EXPECT_EQ(confirmation.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // The countdown timer has stopped with the dialog.
    EXPECT_EQ(timers.runningCount(), 0);
}

} // namespace
