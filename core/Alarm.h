#pragma once

#include "core/TimeArithmetic.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellor {

using StringList = std::vector<std::string>;

// One alarm: everything the user sets for it, and the playback cursor of the ringing window.
class CAlarm {
public:
    // A new alarm as "Add" creates it: due at `now`'s time of day, activated, vibrating, random
    // order, a three-minute snooze and the quiz from the fifth snooze on.
    explicit CAlarm(TimePoint now);
    virtual ~CAlarm();
    CAlarm(const CAlarm&) = delete;
    CAlarm& operator=(const CAlarm&) = delete;

    TimePoint GetTime() const { return m_time; }
    void SetTime(TimePoint time);
    // Sets the alarm time to a time of day on a date, keeping that time of day even where the
    // clocks skip it on that date.
    void setTimeOnDate(const CivilDate& date, int secondsOfDay);
    int IsActivated() const { return m_activated; }
    void SetActivated(int activated) { m_activated = activated; }
    int GetVibrate() const { return m_vibrate; }
    void SetVibrate(int vibrate) { m_vibrate = vibrate; }
    int GetRandom() const { return m_random; }
    void SetRandom(int random) { m_random = random; }
    int GetSnooze() const { return m_snooze; }
    void SetSnooze(int snooze) { m_snooze = snooze; }
    int GetQuiz() const { return m_quiz; }
    void SetQuiz(int quiz) { m_quiz = quiz; }
    int GetVolume() const { return m_volume; }
    void SetVolume(int volume) { m_volume = volume; }
    int GetForceVolume() const { return m_forceVolume; }
    void SetForceVolume(int forceVolume) { m_forceVolume = forceVolume; }
    std::uint8_t GetWeekDays() const { return m_weekDays; }
    void SetWeekDays(std::uint8_t weekDays) { m_weekDays = weekDays; }
    std::string GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    std::string GetMessageText() const { return m_message; }
    void SetMessageText(const std::string& message) { m_message = message; }
    void GetPlaylist(StringList& out) const;
    void SetPlaylist(const StringList& playlist);

    // Hour × 3600 + minute × 60 + second of the alarm time in local time.
    int GetSecondsOfDay() const;
    // Seconds of the day × 128 + week-day mask, in decimal: the alarm's name in storage and on
    // the command line of its wake-up.
    std::string GetKeyName() const;

    void ResetPlayPosition() { m_playPosition.reset(); }
    // The next sound to play; the playlist repeats without end. Empty for an empty playlist.
    std::string GetNextSound();
    // Reorders the playlist at random, drawing from the runtime library's generator seeded with
    // `tickCount` (the system tick count in milliseconds).
    void ShufflePlaylist(std::uint32_t tickCount);

    // Moves the alarm time to its next moment, today or tomorrow, ignoring the week days.
    void NormaliseTime(TimePoint now);
    // The next ringing moment (day of week and milliseconds 0). Normalises the time first.
    SystemTime GetNextOccurrence(TimePoint now);
    // From now to the next ringing moment; zero at the very second of a one-shot alarm.
    TimeSpan GetRemainingTime(TimePoint now);

private:
    TimePoint m_time;
    // The time of day of m_time as it was set. Normalising moves m_time to another date, and on
    // the day the clocks skip an hour that instant shows another time of day (02:30 rings at
    // 03:30); the alarm's own time of day, and so its key name, must not change with it. It also
    // keeps the alarm's wall-clock time when the time zone changes.
    int m_secondsOfDay = 0;
    std::uint8_t m_weekDays = 0;
    int m_activated = 1;
    int m_vibrate = 1;
    int m_random = 1;
    int m_forceVolume = 0;
    int m_volume = 50;
    int m_snooze = 180;
    int m_quiz = 5;
    std::string m_title;
    std::string m_message;
    StringList m_playlist;
    std::optional<std::size_t> m_playPosition;
};

// The runtime library's pseudo-random generator (a linear congruential generator giving 15-bit
// numbers), kept per use instead of process-wide.
class RuntimeRandom {
public:
    explicit RuntimeRandom(std::uint32_t seed) : m_state(seed) {}
    int next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t m_state;
};

} // namespace quellor
