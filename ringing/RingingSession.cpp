#include "ringing/RingingSession.h"

#include "core/Alarm.h"
#include "core/Localization.h"
#include "core/Storage.h"
#include "ringing/Vibration.h"

namespace quellor {

RingingSession::RingingSession(IDevice& device, WindowTimers& timers, CAlarm& alarm,
                               IRingingView& view, int languageOffset)
    : m_device(device), m_timers(timers), m_alarm(alarm), m_view(view),
      m_languageOffset(languageOffset),
      m_playback(device, timers, alarm,
                 {[this](int position) { m_view.SetSlider(position); },
                  [this](bool checked) { m_view.SetVibrationBox(checked); }})
{
    m_powerManager.emplace(device.registry(), device.power());
}

RingingSession::~RingingSession()
{
    Finish();
    // The power manager puts the suspend timeouts and the key lock back as it goes; only then
    // is the record of them cleared.
    m_powerManager.reset();
    ReleaseRecordPart(true);
}

void RingingSession::Begin()
{
    // Read before anything changes, so that the record written before the first change holds
    // the volume as the user had it.
    if (m_alarm.GetForceVolume())
        m_savedVolume = CPlayback::ReadDeviceVolume(m_device.volume());
    m_powerManager->SetBeforeApply([this] { RecordBeforeChanges(); });
    m_powerManager->SetAlarmMode(true);

    if (!m_playback.CreatePlayer())
        m_view.ShowPlayerFailure();
    m_alarm.ResetPlayPosition();
    if (m_alarm.GetRandom()) {
        m_alarm.ShufflePlaylist(m_device.clock().tickCount());
        m_alarm.ResetPlayPosition();
    }
    m_notice = m_device.desktopNotices().createNotice(
        [this](NoticeAction action) { m_view.OnNoticeAction(action); });
    StartRinging();

    if (m_alarm.GetForceVolume()) {
        // Without the power manager's key nothing was recorded yet.
        RecordBeforeChanges();
        m_playback.ForceDeviceVolume(m_alarm.GetVolume(), m_savedVolume);
    }
}

void RingingSession::RecordBeforeChanges()
{
    IRegistry& registry = m_device.registry();
    // A record that is there belongs to a ringing of this program that is still open (a start
    // clears any other one): its values are the user's, ours would be its overrides.
    RingingRecord record = LoadRingingRecord(registry).value_or(RingingRecord{});
    bool changed = false;
    if (!record.settings && m_powerManager && !m_powerManager->IsApplied() &&
        !m_ownsSettingsRecord) {
        std::vector<RingingRecord::SavedValue> values = m_powerManager->SavedValues();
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

void RingingSession::ReleaseRecordPart(bool settings)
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

void RingingSession::BacklightOn()
{
    m_powerManager->SetBacklightOff(false);
}

void RingingSession::RestartBacklightTimer()
{
    m_timers.KillTimer(kBacklightTimer);
    BacklightOn();
    m_timers.SetTimer(kBacklightTimer, kBacklightMs);
}

void RingingSession::StartRinging()
{
    m_playback.StartNextSound();
    ShowNotice();
}

void RingingSession::ShowNotice()
{
    if (!m_notice)
        return;
    NoticeContent content;
    content.summary = m_alarm.GetTitle().empty() ? "Quellor" : m_alarm.GetTitle();
    content.body = m_alarm.GetMessageText();
    content.snoozeLabel = LoadLocalizedString(kSnoozeLabelString, m_languageOffset);
    content.endLabel = LoadLocalizedString(kEndLabelString, m_languageOffset);
    m_notice->show(content);
}

void RingingSession::Snooze()
{
    m_timers.KillTimer(kBacklightTimer);
    BacklightOn();
    m_timers.KillTimer(kFrontTimer);
    // The quiz's result is not looked at: however it closes, the snooze goes on. Sound and
    // vibration go on while it is open.
    if (m_alarm.GetQuiz() != 0 && m_ringCount >= m_alarm.GetQuiz())
        m_view.RunQuiz(m_ringCount - m_alarm.GetQuiz());
    if (m_finished)
        return; // the program was told to quit while the quiz was open
    m_timers.KillTimer(CPlayback::kFadeTimer);
    m_playback.SetPlayerVolume(0, true);
    SetVibration(m_device.leds(), 0);
    m_playback.StopPlayer();
    m_timers.KillTimer(kSnoozeTimer);
    m_timers.KillTimer(CPlayback::kDurationTimer);
    m_timers.KillTimer(CPlayback::kNextSoundTimer);
    m_snoozeRemaining = m_alarm.GetSnooze();
    m_view.ShowSnoozeRemaining(m_snoozeRemaining);
    m_timers.SetTimer(kSnoozeTimer, kSecondMs);
    m_timers.SetTimer(kBacklightTimer, kBacklightMs);
}

bool RingingSession::OnTimer(int id)
{
    switch (id) {
    case kSnoozeTimer:
        --m_snoozeRemaining;
        m_view.ShowSnoozeRemaining(m_snoozeRemaining);
        // At 0 or below: a snooze stored as 0 or less starts below 1 and would never meet 0
        // exactly, and the alarm would never ring again.
        if (m_snoozeRemaining <= 0) {
            ++m_ringCount;
            m_timers.KillTimer(kBacklightTimer);
            BacklightOn();
            m_view.ShowSnoozeRemaining(std::nullopt);
            m_timers.KillTimer(kSnoozeTimer);
            StartRinging();
        }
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

void RingingSession::Tap()
{
    const bool lit = m_timers.KillTimer(kBacklightTimer);
    if (!lit && IsSnoozing()) {
        BacklightOn();
        m_timers.SetTimer(kBacklightTimer, kBacklightMs);
        return;
    }
    Snooze();
}

void RingingSession::NextSound()
{
    RestartBacklightTimer();
    m_view.ShowSnoozeRemaining(std::nullopt);
    m_timers.KillTimer(kSnoozeTimer);
    m_snoozeRemaining = 0;
    StartRinging();
}

void RingingSession::VibrationBoxClicked(bool checked)
{
    RestartBacklightTimer();
    if (!IsSnoozing())
        SetVibration(m_device.leds(), checked ? 1 : 0);
    m_alarm.SetVibrate(checked ? 1 : 0);
}

void RingingSession::SliderMoved(int position)
{
    RestartBacklightTimer();
    m_playback.OnSliderMoved(position);
}

bool RingingSession::EndButton()
{
    m_timers.KillTimer(kBacklightTimer);
    BacklightOn();
    m_timers.KillTimer(kFrontTimer);
    m_timers.KillTimer(kSnoozeTimer);
    if (m_view.RunConfirmation()) {
        EndProcedure();
        return true;
    }
    if (!m_finished)
        Snooze();
    return false;
}

void RingingSession::EndProcedure()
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
        RestoreVolume();
    m_ended = true;
    Finish();
}

void RingingSession::RestoreVolume()
{
    if (m_playback.RestoreDeviceVolume())
        ReleaseRecordPart(false);
}

void RingingSession::Finish()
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
    RestoreVolume();
    if (m_notice)
        m_notice->withdraw();
}

} // namespace quellor
