/*
 * Each alarm keeps its instant in m_time and its local time of day in m_secondsOfDay, which is set
 * with it. The key name and the week-day logic read m_secondsOfDay. NormaliseTime,
 * GetNextOccurrence and GetRemainingTime move m_time forward from `now` before they use it. The
 * playlist is played through an optional cursor, where empty means the first entry.
 */
#include "core/Alarm.h"

#include "core/Occurrence.h"

namespace quellor {

namespace {
int LocalSecondsOfDay(TimePoint t)
{
    LocalTime lt = BreakDownLocal(t);
    return lt.hour * 3600 + lt.minute * 60 + lt.second;
}
} // namespace

// The time of day is taken from `now` itself, so a new alarm's key matches its time.
CAlarm::CAlarm(TimePoint now) : m_time(now), m_secondsOfDay(LocalSecondsOfDay(now)) {}

CAlarm::~CAlarm() = default;

void CAlarm::GetPlaylist(StringList& out) const
{
    out.clear();
    out.insert(out.end(), m_playlist.begin(), m_playlist.end());
}

void CAlarm::SetPlaylist(const StringList& playlist)
{
    m_playlist.clear();
    m_playlist.insert(m_playlist.end(), playlist.begin(), playlist.end());
    // The cursor must keep pointing at an entry.
    if (m_playPosition && *m_playPosition >= m_playlist.size())
        m_playPosition.reset();
}

void CAlarm::SetTime(TimePoint time)
{
    m_time = time;
    m_secondsOfDay = LocalSecondsOfDay(time);
}

void CAlarm::setTimeOnDate(const CivilDate& date, int secondsOfDay)
{
    // TimeOnDate may shift a skipped time of day, but m_secondsOfDay keeps the value the caller
    // asked for.
    m_time = TimeOnDate(date, secondsOfDay);
    m_secondsOfDay = secondsOfDay;
}

int CAlarm::GetSecondsOfDay() const
{
    return m_secondsOfDay;
}

std::string CAlarm::GetKeyName() const
{
    // For example, 06:00 (21600) with mask 21 gives 21600 × 128 + 21 = "2764821".
    return std::to_string(static_cast<std::int64_t>(GetSecondsOfDay()) * 128 + m_weekDays);
}

std::string CAlarm::GetNextSound()
{
    if (m_playlist.empty())
        return {};
    std::size_t position = m_playPosition.value_or(0);
    std::string result = m_playlist[position];
    // The cursor moves to the next entry, and after the last one it empties, which means index 0.
    // So a list of two plays entries 0, 1, 0, 1 and on.
    if (position + 1 < m_playlist.size())
        m_playPosition = position + 1;
    else
        m_playPosition.reset();
    return result;
}

void CAlarm::ShufflePlaylist(std::uint32_t tickCount)
{
    const std::size_t n = m_playlist.size();
    std::vector<std::string> slots(n);
    std::vector<bool> filled(n, false);
    RuntimeRandom random(tickCount);
    std::size_t empty = n;
    for (std::string& entry : m_playlist) {
        // r is in [0, empty). With three slots and r = 1, the entry goes into the second empty
        // slot, slot 1. The next draw is then modulo 2.
        std::size_t r = static_cast<std::size_t>(random.next()) % empty;
        // Put the entry into the (r + 1)-th empty slot from the front.
        for (std::size_t i = 0; i < n; ++i) {
            if (filled[i])
                continue;
            if (r-- == 0) {
                slots[i] = std::move(entry);
                filled[i] = true;
                break;
            }
        }
        --empty;
    }
    m_playlist = std::move(slots);
    m_playPosition.reset();
}

void CAlarm::NormaliseTime(TimePoint now)
{
    const LocalTime today = BreakDownLocal(now);
    const CivilDate date{today.year, today.month, today.day};
    const int secondsOfDay = GetSecondsOfDay();
    TimePoint candidate = TimeOnDate(date, secondsOfDay);
    // Only a strictly earlier candidate moves to tomorrow, so an alarm due this very second stays
    // today and its remaining time is zero.
    if (candidate < now)
        candidate = TimeOnDate(AddDays(date, 1), secondsOfDay);
    m_time = candidate;
}

SystemTime CAlarm::GetNextOccurrence(TimePoint now)
{
    NormaliseTime(now);
    // A one-shot alarm rings at the normalised m_time itself, and its local fields are returned
    // unchanged.
    if (m_weekDays == 0)
        return ToSystemTime(BreakDownLocal(m_time));
    Occurrence next = NextOccurrence(GetSecondsOfDay(), m_weekDays, now, OccurrenceRule::Display);
    SystemTime result = next.start;
    result.dayOfWeek = 0;
    result.milliseconds = 0;
    return result;
}

TimeSpan CAlarm::GetRemainingTime(TimePoint now)
{
    if (m_weekDays != 0) {
        // The instant of the next occurrence's local fields, which NextOccurrence has found
        // already: converting the fields back would give the same instant again.
        NormaliseTime(now);
        return NextOccurrence(GetSecondsOfDay(), m_weekDays, now, OccurrenceRule::Display).when -
               now;
    }
    return SystemTimeToTimePoint(GetNextOccurrence(now)) - now;
}

} // namespace quellor
