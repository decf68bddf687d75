#pragma once

#include "base/WindowTimers.h"
#include "core/RingingRecord.h"
#include "platform/api/Device.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quellor {

class CAlarm;

// The sound of a ringing alarm: it plays the alarm's playlist entry after entry and starts over
// after the last, fades each sound in from silence, plays the built-in substitute sound in place
// of a file that cannot be played, and can force the device volume and put it back. The ringing
// window owns one, forwards its timers 2, 3 and 4 to OnTimer, and shows the volume and the
// vibration state through the two callbacks.
class CPlayback {
public:
    static constexpr int kFadeTimer = 2;      // 100 ms: one step of the fade-in
    static constexpr int kNextSoundTimer = 3; // the current sound is over
    static constexpr int kDurationTimer = 4;  // 100 ms: asks for the media's length
    static constexpr int kStepMs = 100;
    static constexpr int kSubstituteMs = 2000; // how long the substitute sound gets
    // A sound that has neither loaded nor failed after this many polls (10 s) is given up.
    static constexpr int kLoadPollLimit = 100;
    // Paths as long as this, in UTF-16 code units, or longer are not played.
    static constexpr std::size_t kMaxPath = 260;

    struct View {
        std::function<void(int)> setSlider;        // the volume slider's position, 0 to 100
        std::function<void(bool)> setVibrationBox; // the vibration box's check state
    };

    CPlayback(IDevice& device, WindowTimers& timers, CAlarm& alarm, View view);
    ~CPlayback();
    CPlayback(const CPlayback&) = delete;
    CPlayback& operator=(const CPlayback&) = delete;

    // Makes the player unless the playlist is empty. Takes one entry from the playlist (the
    // caller resets the play position afterwards). False only when a player was wanted and
    // could not be made: the alarm then rings without sound.
    bool CreatePlayer();
    void ReleasePlayer();
    bool HasPlayer() const { return m_player != nullptr; }

    // Sets the vibration to the alarm's, then plays the next playlist entry with a fade-in, or
    // the substitute sound for two seconds when the entry cannot be played.
    void StartNextSound();
    // Timers 2, 3 and 4; false for any other timer.
    bool OnTimer(int id);
    void FadeInStep();
    void PollDuration();
    void OnNextSoundTimer();

    // The player's volume, 0 to 100, and the slider's position too if asked.
    void SetPlayerVolume(int value, bool moveSlider);
    // The user moved the volume slider: the fade-in ends there, and later sounds fade up to the
    // slider's position (at least 10).
    void OnSliderMoved(int position);
    // A snooze: no fade-in, volume and slider at 0, the player stopped, no sound pending.
    void Silence();
    void StopPlayer();

    // The sound device's volume word and mute switch as they are now.
    static RingingRecord::Volume ReadDeviceVolume(IDeviceVolume& volume);
    // Forces the device volume to the percentage and unmutes the device, which would otherwise
    // keep the alarm silent at any volume; `saved` is what the restore puts back (read first by
    // the one-argument form).
    void ForceDeviceVolume(int percent);
    void ForceDeviceVolume(int percent, const RingingRecord::Volume& saved);
    // Puts a forced volume and mute switch back, once; false when nothing was forced.
    bool RestoreDeviceVolume();
    bool IsDeviceVolumeForced() const { return m_deviceVolumeForced; }
    void PlayEndSound();

    int RampVolume() const { return m_rampVolume; }
    int RampTarget() const { return m_rampTarget; }
    std::uint32_t SavedDeviceVolume() const { return m_savedDeviceVolume.word.value_or(0); }

    // The device volume word for a percentage: percent × 655.35, truncated, in the low 16 bits.
    static std::uint32_t DeviceVolumeWord(int percent);
    // Whether a playlist entry is worth giving to the player: a path shorter than kMaxPath that
    // names a file (not a folder or a device).
    static bool IsPlayableFile(const std::string& path);
    // How long a sound of this length plays before the next one starts.
    static int SoundPeriodMs(double durationSeconds);

private:
    void PlaySubstitute();

    IDevice& m_device;
    WindowTimers& m_timers;
    CAlarm& m_alarm;
    View m_view;
    std::unique_ptr<IMediaPlayer> m_player;
    std::shared_ptr<IMedia> m_currentMedia;
    int m_rampVolume = 0;
    int m_rampTarget = 100;
    RingingRecord::Volume m_savedDeviceVolume;
    bool m_deviceVolumeForced = false;
    int m_loadPolls = 0;
};

} // namespace quellor
