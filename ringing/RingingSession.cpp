#include "ringing/RingingSession.h"

#include "core/Alarm.h"
#include "core/Localization.h"
#include "core/MissedAlarm.h"
#include "core/Storage.h"
#include "resources/StringIds.h"
#include "ringing/Vibration.h"

#include <algorithm>
#include <limits>

namespace quellor {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

} // namespace

RingingSession::RingingSession(IDevice& device, WindowTimers& timers, CAlarm& alarm,
                               IRingingView& view, int languageOffset)
    : m_device(device), m_timers(timers), m_alarm(alarm), m_view(view),
      m_languageOffset(languageOffset),
      m_playback(device, timers, alarm,
                 {[this](int position) { m_view.setSlider(position); },
                  [this](bool checked) { m_view.setVibrationBox(checked); }})
{
    m_powerManager.emplace(device.registry(), device.power());
}

RingingSession::~RingingSession()
{
    finish();
    // The power manager puts the suspend timeouts and the key lock back as it goes; only then
    // is the record of them cleared.
    m_powerManager.reset();
    releaseRecordPart(true);
}

void RingingSession::begin()
{
    // Read before anything changes, so that the record written before the first change holds
    // the volume as the user had it.
    if (m_alarm.GetForceVolume())
        m_savedVolume = CPlayback::ReadDeviceVolume(m_device.volume());
    m_powerManager->setBeforeApply([this] { recordBeforeChanges(); });
    m_powerManager->SetAlarmMode(true);
}

void RingingSession::startSound()
{
    if (m_soundStarted || m_finished)
        return;
    m_soundStarted = true;
    if (!m_playback.CreatePlayer())
        m_view.showPlayerFailure();
    m_alarm.ResetPlayPosition();
    if (m_alarm.GetRandom()) {
        m_alarm.ShufflePlaylist(m_device.clock().tickCount());
        m_alarm.ResetPlayPosition();
    }
    m_notice = m_device.desktopNotices().createNotice(
        [this](NoticeAction action) { m_view.onNoticeAction(action); });
    startRinging();

    if (m_alarm.GetForceVolume()) {
        // Without the power manager's key nothing was recorded yet.
        recordBeforeChanges();
        m_playback.ForceDeviceVolume(m_alarm.GetVolume(), m_savedVolume);
    }
}

void RingingSession::recordBeforeChanges()
{
    IRegistry& registry = m_device.registry();
    // A record that is there belongs to a ringing of this program that is still open (a start
    // clears any other one): its values are the user's, ours would be its overrides.
    RingingRecord record = LoadRingingRecord(registry).value_or(RingingRecord{});
    bool changed = false;
    if (!record.settings && m_powerManager && !m_powerManager->isApplied() &&
        !m_ownsSettingsRecord) {
        std::vector<RingingRecord::SavedValue> values = m_powerManager->savedValues();
        if (!values.empty()) {
            record.settings = std::move(values);
            m_ownsSettingsRecord = changed = true;
        }
    }
    if (m_alarm.GetForceVolume() && !record.volume && !m_ownsVolumeRecord) {
        record.volume = m_savedVolume;
        m_ownsVolumeRecord = changed = true;
    }
    // A store that cannot be written must not keep the alarm from ringing.
    if (changed)
        SaveRingingRecord(registry, record);
}

void RingingSession::releaseRecordPart(bool settings)
{
    bool& owned = settings ? m_ownsSettingsRecord : m_ownsVolumeRecord;
    if (!owned)
        return;
    owned = false;
    IRegistry& registry = m_device.registry();
    std::optional<RingingRecord> record = LoadRingingRecord(registry);
    if (!record)
        return;
    if (settings)
        record->settings.reset();
    else
        record->volume.reset();
    SaveRingingRecord(registry, *record);
}

void RingingSession::backlightOn()
{
    m_powerManager->SetBacklightOff(false);
}

void RingingSession::restartBacklightTimer()
{
    m_timers.KillTimer(kBacklightTimer);
    backlightOn();
    m_timers.SetTimer(kBacklightTimer, kBacklightMs);
}

void RingingSession::startRinging()
{
    m_playback.StartNextSound();
    showNotice();
}

void RingingSession::showNotice()
{
    if (!m_notice)
        return;
    NoticeContent content;
    content.summary = m_alarm.GetTitle().empty() ? "Quellor" : m_alarm.GetTitle();
    content.body = m_alarm.GetMessageText();
    content.snoozeLabel = LoadLocalizedString(IDS_SNOOZE_ACTION, m_languageOffset);
    // The end action reads as the end button does.
    content.endLabel = LoadLocalizedString(IDS_END_ALARM, m_languageOffset);
    m_notice->show(content);
}

void RingingSession::snooze()
{
    startSound();
    m_timers.KillTimer(kBacklightTimer);
    backlightOn();
    m_timers.KillTimer(kFrontTimer);
    // The quiz's result is not looked at: however it closes, the snooze goes on. Sound and
    // vibration go on while it is open.
    if (m_alarm.GetQuiz() != 0 && m_ringCount >= m_alarm.GetQuiz())
        m_view.runQuiz(m_ringCount - m_alarm.GetQuiz());
    if (m_finished)
        return; // the program was told to quit while the quiz was open
    m_timers.KillTimer(CPlayback::kFadeTimer);
    m_playback.SetPlayerVolume(0, true);
    SetVibration(m_device.leds(), 0);
    m_playback.StopPlayer();
    m_timers.KillTimer(kSnoozeTimer);
    m_timers.KillTimer(CPlayback::kDurationTimer);
    m_timers.KillTimer(CPlayback::kNextSoundTimer);
    // A stored length below 0 rings again at once, as one of 0 does.
    m_snoozeRemaining = std::max(0, m_alarm.GetSnooze());
    m_snoozeDeadlineMs =
        m_device.clock().nowMilliseconds() + std::int64_t{m_snoozeRemaining} * kSecondMs;
    m_view.showSnoozeRemaining(m_snoozeRemaining);
    m_timers.SetTimer(kSnoozeTimer, kSecondMs);
    m_timers.SetTimer(kBacklightTimer, kBacklightMs);
}

bool RingingSession::onTimer(int id)
{
    switch (id) {
    case kSnoozeTimer:
        snoozeTick();
        return true;
    case kBacklightTimer:
        m_timers.KillTimer(kBacklightTimer);
        m_powerManager->SetBacklightOff(true);
        return true;
    case CPlayback::kFadeTimer:
    case CPlayback::kNextSoundTimer:
    case CPlayback::kDurationTimer:
        return m_playback.OnTimer(id);
    default:
        return false;
    }
}

void RingingSession::snoozeTick()
{
    const std::int64_t nowMs = m_device.clock().nowMilliseconds();
    const std::int64_t leftMs = m_snoozeDeadlineMs - nowMs;
    // Whole seconds to the nearest: a window timer may fire a little early or late, and the
    // count must neither show a second twice nor ring a second late.
    m_snoozeRemaining = static_cast<int>(
        std::clamp<std::int64_t>((leftMs + kSecondMs / 2) / kSecondMs,
                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (m_snoozeRemaining > 0) {
        m_view.showSnoozeRemaining(m_snoozeRemaining);
        return;
    }
    m_snoozeRemaining = 0;
    m_timers.KillTimer(kSnoozeTimer);
    const std::int64_t deadline = FloorDiv(m_snoozeDeadlineMs, kSecondMs);
    if (IsPastGrace(deadline, FloorDiv(nowMs, kSecondMs))) {
        // Slept through: no sound now, hours late; the user is told instead.
        m_missed = deadline;
        finish();
        TellMissedAlarm(m_device, m_alarm, deadline, m_languageOffset);
        m_view.endMissed();
        return;
    }
    ++m_ringCount;
    m_timers.KillTimer(kBacklightTimer);
    backlightOn();
    m_view.showSnoozeRemaining(std::nullopt);
    startRinging();
}

void RingingSession::tap()
{
    startSound();
    const bool lit = m_timers.KillTimer(kBacklightTimer);
    if (!lit && isSnoozing()) {
        backlightOn();
        m_timers.SetTimer(kBacklightTimer, kBacklightMs);
        return;
    }
    snooze();
}

void RingingSession::nextSound()
{
    startSound();
    restartBacklightTimer();
    m_view.showSnoozeRemaining(std::nullopt);
    m_timers.KillTimer(kSnoozeTimer);
    m_snoozeRemaining = 0;
    startRinging();
}

void RingingSession::vibrationBoxClicked(bool checked)
{
    startSound();
    restartBacklightTimer();
    if (!isSnoozing())
        SetVibration(m_device.leds(), checked ? 1 : 0);
    m_alarm.SetVibrate(checked ? 1 : 0);
}

void RingingSession::sliderMoved(int position)
{
    startSound();
    restartBacklightTimer();
    m_playback.OnSliderMoved(position);
}

bool RingingSession::endButton()
{
    startSound();
    m_timers.KillTimer(kBacklightTimer);
    backlightOn();
    m_timers.KillTimer(kFrontTimer);
    m_timers.KillTimer(kSnoozeTimer);
    if (m_view.runConfirmation()) {
        endProcedure();
        return true;
    }
    if (!m_finished)
        snooze();
    return false;
}

void RingingSession::endProcedure()
{
    if (m_finished)
        return;
    SetVibration(m_device.leds(), 0);
    for (int id : {kBacklightTimer, kClockTimer, kSnoozeTimer, CPlayback::kFadeTimer,
                   CPlayback::kDurationTimer, CPlayback::kNextSoundTimer, kFrontTimer})
        m_timers.KillTimer(id);
    m_playback.ReleasePlayer();
    CStorage storage(m_device.registry(), m_device.clock());
    if (storage.ReadSetting(kSettingEndSound, 0) != 0)
        m_playback.PlayEndSound();
    if (m_alarm.GetForceVolume())
        restoreVolume();
    m_ended = true;
    finish();
}

void RingingSession::restoreVolume()
{
    if (m_playback.RestoreDeviceVolume())
        releaseRecordPart(false);
}

void RingingSession::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_ended) {
        SetVibration(m_device.leds(), 0);
        for (int id : {kBacklightTimer, kClockTimer, kSnoozeTimer, CPlayback::kFadeTimer,
                       CPlayback::kDurationTimer, CPlayback::kNextSoundTimer, kFrontTimer})
            m_timers.KillTimer(id);
        m_playback.ReleasePlayer();
    }
    restoreVolume();
    if (m_notice)
        m_notice->withdraw();
}

} // namespace quellor
