#pragma once

#include "core/OleDate.h"
#include "platform/api/Locale.h"

#include <array>
#include <string>
#include <string_view>

namespace quellor {

// Writes a date and time of day as text after a picture in the platform's date picture syntax
// (dd.MM.yyyy, M/d/yy, dddd, d 'de' MMMM, ...). The picture is read once from left to right:
// a run of one of the letters d M y w q g h H m s t is a token, text between single quotes is
// written as it stands, and every other character is literal text. Day names, month names and
// the AM/PM designators come from the locale.
class CDateFormatter {
public:
    explicit CDateFormatter(const ILocale& locale) : m_locale(locale) {}
    virtual ~CDateFormatter() = default;

    CDateFormatter(const CDateFormatter&) = delete;
    CDateFormatter& operator=(const CDateFormatter&) = delete;

    // A valid value replaces the held one; an invalid value is ignored.
    void SetDate(const OleDate& date);
    const OleDate& date() const { return m_date; }

    // The text of the held date after the picture, valid until the next call. A run length
    // that the letter does not have writes "???". The output grows with the picture: however
    // long it is, nothing is cut and nothing overflows.
    const std::string& Format(std::string_view picture);

private:
    static constexpr std::string_view kLetters = "dMywqghHmst";

    void endRun();
    void flushLiteral();
    void writeToken(char letter, int length);
    // Decimal, with leading zeros up to the given number of digits.
    void writeNumber(int value, int minimumDigits);

    const ILocale& m_locale;
    OleDate m_date;
    OleDate::Fields m_fields;

    // The length of the run being read, per letter of kLetters; all 0 between runs.
    std::array<int, kLetters.size()> m_runCounters{};
    char m_runLetter = 0; // 0 when no run is in progress
    bool m_quoted = false;
    std::string m_literal;
    std::string m_output;
};

} // namespace quellor
