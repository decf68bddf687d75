#pragma once

#include "base/WindowTimers.h"
#include "core/RingingRecord.h"
#include "platform/api/Device.h"
#include "ringing/Playback.h"
#include "ringing/PowerManager.h"
#include "ringing/RingingView.h"

#include <memory>
#include <optional>

namespace quellor {

class CAlarm;

// One alarm ringing, without its window: the snooze countdown and the ring count, the quiz
// threshold, the backlight's inactivity timer, vibration, the playback cycle, the power
// manager's alarm mode, a forced device volume, the desktop notice, and how the ringing ends.
// The ringing window holds one and hands its handlers' work to it; the timers are the window's
// (ids 1 to 8, of which the window itself handles 6, keeping it in front, and 7, the clock).
//
// Before the device is changed at all (suspend timeouts, key lock, volume), what a restore must
// put back is written to the store (RingingRecord.h), and it is cleared once put back, so that a
// start after a kill can mend what a ringing left behind. A ringing that opens while another
// one rings in the same program adds only what the record does not hold yet.
class RingingSession {
public:
    static constexpr int kSnoozeTimer = 1;    // the snooze countdown, every second
    static constexpr int kFrontTimer = 6;     // the window: keeps itself in front, every second
    static constexpr int kClockTimer = 7;     // the window: its clock, every second
    static constexpr int kBacklightTimer = 8; // backlight off after 5 s without a user action
    static constexpr int kSecondMs = 1000;
    static constexpr int kBacklightMs = 5000;

    RingingSession(IDevice& device, WindowTimers& timers, CAlarm& alarm, IRingingView& view,
                   int languageOffset);
    // finish() if it has not run, then the power manager puts the device settings back.
    ~RingingSession();
    RingingSession(const RingingSession&) = delete;
    RingingSession& operator=(const RingingSession&) = delete;

    // The start of the ringing: what is to be put back is recorded, and the power manager
    // enters alarm mode.
    void begin();
    // The sound of the ringing: the player (the view is told when none can be made), the play
    // order, the first sound, the forced volume, the notice. The window starts it once it is on
    // the screen, since making the player takes longer than showing the window; any action of
    // the user that comes first starts it at once. Only the first call does anything.
    void startSound();
    bool soundStarted() const { return m_soundStarted; }

    // Snooze, reached from a tap, a key, or a declined or expired confirmation: the quiz when it
    // is due, then silence and the countdown. The snooze ends at a deadline on the wall clock,
    // so that a suspend or a change of the clock counts: the countdown shows the seconds left
    // until it. A snooze whose deadline has passed by more than the grace period when the
    // countdown notices (after a resume) ends the ringing without a sound, tells the user that
    // the alarm was missed and lets the view end; one that ran out within it rings at once.
    void snooze();
    // Timers 1, 2, 3, 4 and 8; false for the window's own.
    bool onTimer(int id);
    // A tap on the window's surface: lights a dark screen during a snooze, else snoozes.
    void tap();
    void nextSound();
    void vibrationBoxClicked(bool checked);
    void sliderMoved(int position);
    // The end button: the confirmation, then the end procedure (true) or a snooze (false).
    bool endButton();
    // Vibration off, every timer stopped, the player released, the end sound if the setting
    // asks for it, a forced volume put back, the notice withdrawn.
    void endProcedure();
    // What must hold however the ringing ends (the end button, closing, Escape, the program
    // told to quit): vibration off, the timers stopped, the player released, a forced volume
    // and mute switch put back, the notice withdrawn. No end sound. Runs once.
    void finish();

    int ringCount() const { return m_ringCount; }
    int snoozeRemaining() const { return m_snoozeRemaining; }
    // The deadline of a snooze that was missed, once one was.
    std::optional<std::int64_t> missed() const { return m_missed; }
    bool isSnoozing() const { return m_timers.IsTimerRunning(kSnoozeTimer); }
    bool isFinished() const { return m_finished; }
    CPlayback& playback() { return m_playback; }
    const CAlarm& alarm() const { return m_alarm; }

private:
    void backlightOn();
    void restartBacklightTimer();
    // A sound starts after a snooze, the next-sound button or at the start: the alarm rings.
    void startRinging();
    // A tick of the snooze countdown.
    void snoozeTick();
    void showNotice();
    void recordBeforeChanges();
    void restoreVolume();
    void releaseRecordPart(bool settings);

    IDevice& m_device;
    WindowTimers& m_timers;
    CAlarm& m_alarm;
    IRingingView& m_view;
    int m_languageOffset;
    std::optional<CPowerManager> m_powerManager;
    CPlayback m_playback;
    std::unique_ptr<IAlarmNotice> m_notice;
    int m_snoozeRemaining = 0;
    std::int64_t m_snoozeDeadlineMs = 0; // on the wall clock
    std::optional<std::int64_t> m_missed;
    int m_ringCount = 1;
    RingingRecord::Volume m_savedVolume;
    bool m_ownsSettingsRecord = false;
    bool m_ownsVolumeRecord = false;
    bool m_soundStarted = false;
    bool m_ended = false;
    bool m_finished = false;
};

} // namespace quellor
