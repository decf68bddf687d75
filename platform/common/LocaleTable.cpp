/*
 * Looks up day and month names in the table by one-based number, full or abbreviated; a number out
 * of range gives an empty string.
 */
#include "platform/common/LocaleTable.h"

#include <cstddef>

namespace quellor {

std::string LocaleTable::dayName(int day, bool abbreviated) const
{
    if (day < 1 || day > 7)
        return {};
    const auto& names = abbreviated ? m_data.abbreviatedDayNames : m_data.dayNames;
    // Day 1 reads index 0, day 7 index 6.
    return names[static_cast<std::size_t>(day - 1)];
}

std::string LocaleTable::monthName(int month, bool abbreviated) const
{
    if (month < 1 || month > 12)
        return {};
    const auto& names = abbreviated ? m_data.abbreviatedMonthNames : m_data.monthNames;
    return names[static_cast<std::size_t>(month - 1)];
}

} // namespace quellor
