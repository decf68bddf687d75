/*
 * CAlarmList owns its alarms through unique_ptr in insertion order and hands out raw pointers.
 * Lookups by index, pointer or key name are linear. Out-of-range indexes are treated as missing or
 * are clamped, and nothing throws. hasConflict decides whether another alarm shares a time of day
 * and ringing days.
 */
#include "core/AlarmList.h"

#include <algorithm>

namespace quellor {

CAlarm* CAlarmList::at(std::size_t index) const
{
    return index < m_alarms.size() ? m_alarms[index].get() : nullptr;
}

CAlarm* CAlarmList::insertAt(std::size_t index, std::unique_ptr<CAlarm> alarm)
{
    CAlarm* raw = alarm.get();
    // Any index past the end appends.
    index = std::min(index, m_alarms.size());
    m_alarms.insert(m_alarms.begin() + static_cast<std::ptrdiff_t>(index), std::move(alarm));
    return raw;
}

void CAlarmList::removeAt(std::size_t index)
{
    if (index < m_alarms.size())
        m_alarms.erase(m_alarms.begin() + static_cast<std::ptrdiff_t>(index));
}

std::size_t CAlarmList::indexOf(const CAlarm* alarm) const
{
    for (std::size_t i = 0; i < m_alarms.size(); ++i)
        if (m_alarms[i].get() == alarm)
            return i;
    // The list's size means "not found".
    return m_alarms.size();
}

CAlarm* CAlarmList::findByKeyName(std::string_view keyName) const
{
    for (const auto& alarm : m_alarms)
        if (alarm->GetKeyName() == keyName)
            return alarm.get();
    return nullptr;
}

bool CAlarmList::hasConflict(TimePoint time, unsigned weekDays, const CAlarm* editing) const
{
    LocalTime lt = BreakDownLocal(time);
    return hasConflict(lt.hour * 3600 + lt.minute * 60 + lt.second, weekDays, editing);
}

bool CAlarmList::hasConflict(int secondsOfDay, unsigned weekDays, const CAlarm* editing) const
{
    for (const auto& other : m_alarms) {
        // The alarm being edited is skipped, so that it never conflicts with itself.
        if (other.get() == editing || other->GetSecondsOfDay() != secondsOfDay)
            continue;
        unsigned otherDays = other->GetWeekDays();
        // A one-shot alarm (mask 0) clashes with any alarm at the same second. Two repeating
        // alarms clash only if they share a day, for example masks 1 and 5.
        if (weekDays == 0 || otherDays == 0 || (weekDays & otherDays) != 0)
            return true;
    }
    return false;
}

} // namespace quellor
