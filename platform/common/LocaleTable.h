#pragma once

#include "platform/api/Locale.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace quellor {

// Everything a locale answers, held as plain values.
struct LocaleData {
    std::uint16_t languageId = 0x0409; // English (United States)
    std::string timeFormat = "h:mm:ss tt";
    std::string shortDateFormat = "M/d/yyyy";
    std::array<std::string, 7> dayNames;            // Monday first
    std::array<std::string, 7> abbreviatedDayNames; // Monday first
    std::array<std::string, 12> monthNames;         // January first
    std::array<std::string, 12> abbreviatedMonthNames;
    std::string am = "AM";
    std::string pm = "PM";
};

// A locale that answers from a table filled once.
class LocaleTable : public ILocale {
public:
    explicit LocaleTable(LocaleData data) : m_data(std::move(data)) {}

    std::uint16_t defaultLanguageId() const override { return m_data.languageId; }
    std::string timeFormat() const override { return m_data.timeFormat; }
    std::string shortDateFormat() const override { return m_data.shortDateFormat; }
    std::string dayName(int day, bool abbreviated) const override;
    std::string monthName(int month, bool abbreviated) const override;
    std::string amDesignator() const override { return m_data.am; }
    std::string pmDesignator() const override { return m_data.pm; }

    const LocaleData& data() const { return m_data; }
    LocaleData& data() { return m_data; }

private:
    LocaleData m_data;
};

} // namespace quellor
