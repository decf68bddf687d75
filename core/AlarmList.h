#pragma once

#include "core/Alarm.h"

#include <memory>
#include <string_view>
#include <vector>

namespace quellor {

// The main window's ordered collection of alarms. It owns its records: every record that
// leaves the list is destroyed.
class CAlarmList {
public:
    std::size_t count() const { return m_alarms.size(); }
    CAlarm* at(std::size_t index) const;
    // Inserts at an index (clamped to the end).
    CAlarm* insertAt(std::size_t index, std::unique_ptr<CAlarm> alarm);
    CAlarm* add(std::unique_ptr<CAlarm> alarm) { return insertAt(count(), std::move(alarm)); }
    void removeAt(std::size_t index);
    void removeAll() { m_alarms.clear(); }
    // The index of a record, or count() when it is not in the list.
    std::size_t indexOf(const CAlarm* alarm) const;
    // The first record, in list order, whose key name is `keyName`.
    CAlarm* findByKeyName(std::string_view keyName) const;

    // True when an alarm at `time` with `weekDays` would ring at the same moment as a record of
    // the list other than `editing`: same time of day, and either is one-shot or they share a
    // week day. Deactivated records count too.
    bool hasConflict(TimePoint time, unsigned weekDays, const CAlarm* editing) const;
    bool hasConflict(int secondsOfDay, unsigned weekDays, const CAlarm* editing) const;

private:
    std::vector<std::unique_ptr<CAlarm>> m_alarms;
};

} // namespace quellor
