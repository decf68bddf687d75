#include "ringing/Playback.h"

#include "base/Unicode.h"
#include "core/Alarm.h"
#include "ringing/Vibration.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace quellor {

CPlayback::CPlayback(IDevice& device, WindowTimers& timers, CAlarm& alarm, View view)
    : m_device(device), m_timers(timers), m_alarm(alarm), m_view(std::move(view))
{}

CPlayback::~CPlayback() = default;

bool CPlayback::CreatePlayer()
{
    std::string first = m_alarm.GetNextSound();
    if (first.empty()) {
        ReleasePlayer();
        return true;
    }
    m_player = m_device.createMediaPlayer();
    return m_player != nullptr;
}

void CPlayback::ReleasePlayer()
{
    if (m_player)
        m_player->stop();
    m_currentMedia.reset();
    m_player.reset();
}

std::uint32_t CPlayback::DeviceVolumeWord(int percent)
{
    // percent × 655.35 in whole numbers, so that no rounding of the factor can lose a step.
    return static_cast<std::uint32_t>(std::clamp(percent, 0, 100)) * 65535u / 100u;
}

bool CPlayback::IsPlayableFile(const std::string& path)
{
    if (path.empty() || Utf8ToUtf16Lossy(path).size() >= kMaxPath)
        return false;
    // A folder, a pipe or a device would keep the player loading for ever.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

int CPlayback::SoundPeriodMs(double durationSeconds)
{
    // Whole seconds, but at least one: a shorter sound would otherwise be restarted at once,
    // over and over, and never be heard.
    double whole = std::floor(durationSeconds);
    if (!(whole >= 1.0))
        return 1000;
    if (whole >= INT_MAX / 1000)
        return INT_MAX;
    return static_cast<int>(whole) * 1000;
}

void CPlayback::StartNextSound()
{
    SetVibration(m_device.leds(), m_alarm.GetVibrate());
    if (m_view.setVibrationBox)
        m_view.setVibrationBox(m_alarm.GetVibrate() != 0);
    std::string path = m_alarm.GetNextSound();
    if (!m_player)
        return;
    m_loadPolls = 0;
    if (IsPlayableFile(path)) {
        m_player->stop();
        m_currentMedia = m_player->newMedia(path);
        m_player->setCurrentMedia(m_currentMedia);
        m_rampVolume = 0;
        // The player still has the last sound's volume; starting at it would blast the first
        // moments out before the first fade step turns it down.
        SetPlayerVolume(0, true);
        m_timers.SetTimer(kFadeTimer, kStepMs);
        m_player->play();
        m_timers.SetTimer(kDurationTimer, kStepMs);
    } else {
        // The player is left alone here: a file that is still playing goes on.
        m_rampVolume = 0;
        m_timers.SetTimer(kFadeTimer, kStepMs);
        PlaySubstitute();
    }
}

void CPlayback::PlaySubstitute()
{
    m_device.sounds().playSound(kSubstituteSoundId);
    m_timers.SetTimer(kNextSoundTimer, kSubstituteMs);
}

bool CPlayback::OnTimer(int id)
{
    switch (id) {
    case kFadeTimer:
        FadeInStep();
        return true;
    case kNextSoundTimer:
        OnNextSoundTimer();
        return true;
    case kDurationTimer:
        PollDuration();
        return true;
    default:
        return false;
    }
}

void CPlayback::FadeInStep()
{
    m_rampVolume += 2;
    if (m_rampVolume > m_rampTarget) {
        m_timers.KillTimer(kFadeTimer);
        return;
    }
    SetPlayerVolume(m_rampVolume, true);
}

void CPlayback::PollDuration()
{
    if (!m_player)
        return;
    m_currentMedia = m_player->currentMedia();
    IMedia::Status status = m_currentMedia ? m_currentMedia->status() : IMedia::Status::Pending;
    double duration = m_currentMedia ? m_currentMedia->duration() : 0.0;
    if (status != IMedia::Status::Unplayable && duration > 0.0) {
        m_timers.KillTimer(kDurationTimer);
        m_timers.SetTimer(kNextSoundTimer, SoundPeriodMs(duration));
        return;
    }
    if (status == IMedia::Status::Pending && ++m_loadPolls < kLoadPollLimit)
        return;
    if (status == IMedia::Status::Playable)
        return; // playing, its length still unknown: keep asking
    // The player cannot play it, or has tried for too long: treat it as a missing file instead
    // of staying silent.
    m_timers.KillTimer(kDurationTimer);
    m_player->stop();
    PlaySubstitute();
}

void CPlayback::OnNextSoundTimer()
{
    m_timers.KillTimer(kFadeTimer);
    m_timers.KillTimer(kDurationTimer);
    m_timers.KillTimer(kNextSoundTimer);
    StartNextSound();
}

void CPlayback::SetPlayerVolume(int value, bool moveSlider)
{
    if (m_player)
        m_player->setVolume(value);
    if (moveSlider && m_view.setSlider)
        m_view.setSlider(value);
}

void CPlayback::OnSliderMoved(int position)
{
    m_timers.KillTimer(kFadeTimer);
    SetPlayerVolume(position, false);
    m_rampTarget = std::max(position, 10);
}

void CPlayback::Silence()
{
    m_timers.KillTimer(kFadeTimer);
    SetPlayerVolume(0, true);
    StopPlayer();
    m_timers.KillTimer(kDurationTimer);
    m_timers.KillTimer(kNextSoundTimer);
}

void CPlayback::StopPlayer()
{
    if (m_player)
        m_player->stop();
}

RingingRecord::Volume CPlayback::ReadDeviceVolume(IDeviceVolume& volume)
{
    return {volume.waveOutVolume(), volume.muted()};
}

void CPlayback::ForceDeviceVolume(int percent)
{
    ForceDeviceVolume(percent, ReadDeviceVolume(m_device.volume()));
}

void CPlayback::ForceDeviceVolume(int percent, const RingingRecord::Volume& saved)
{
    m_savedDeviceVolume = saved;
    m_deviceVolumeForced = true;
    m_device.volume().setWaveOutVolume(DeviceVolumeWord(percent));
    m_device.volume().setMuted(false);
}

bool CPlayback::RestoreDeviceVolume()
{
    if (!m_deviceVolumeForced)
        return false;
    m_deviceVolumeForced = false;
    // What could not be read is not put back: writing the empty word would silence the device
    // for good.
    if (m_savedDeviceVolume.word)
        m_device.volume().setWaveOutVolume(*m_savedDeviceVolume.word);
    if (m_savedDeviceVolume.muted)
        m_device.volume().setMuted(*m_savedDeviceVolume.muted);
    return true;
}

void CPlayback::PlayEndSound()
{
    m_device.sounds().playSound(kEndSoundId);
}

} // namespace quellor
