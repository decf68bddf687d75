#include "core/DateFormatter.h"

#include "base/Unicode.h"

#include <charconv>
#include <cstddef>

namespace quellor {

namespace {

// Week 1 is the week of 1 January; weeks begin on Monday.
int WeekOfYear(int dayOfYear, int januaryFirstDayOfWeek)
{
    // How many days the week containing 1 January reaches back before it. For example, a Wednesday
    // (3) gives 2, so 6 January, a Monday, is (5 + 2) / 7 + 1 = week 2. A Sunday gives 6, so 2
    // January starts week 2.
    const int daysBeforeMondayStart = (januaryFirstDayOfWeek + 6) % 7;
    return (dayOfYear - 1 + daysBeforeMondayStart) / 7 + 1;
}

} // namespace

void CDateFormatter::SetDate(const OleDate& date)
{
    if (!date.isValid())
        return;
    m_date = date;
    // The fields are broken down once here, not on every Format.
    m_fields = date.fields();
}

const std::string& CDateFormatter::Format(std::string_view picture)
{
    // Every piece of state is reset, since an earlier picture may have ended inside an unclosed
    // quote.
    m_output.clear();
    m_literal.clear();
    m_quoted = false;
    m_runCounters.fill(0);
    m_runLetter = 0;

    for (const char c : picture) {
        // Any other character ends the run first, so "dd.MM" writes the day before the '.' is
        // collected.
        if (m_runLetter != 0 && c != m_runLetter)
            endRun();
        if (m_quoted) {
            if (c == '\'') {
                // A quote ends the quoted text. Two adjacent quotes therefore write nothing.
                flushLiteral();
                m_quoted = false;
            } else {
                m_literal += c;
            }
            continue;
        }
        if (c == '\'') {
            m_quoted = true;
            continue;
        }
        const std::size_t index = kLetters.find(c);
        if (index != std::string_view::npos) {
            ++m_runCounters[index];
            m_runLetter = c;
        } else {
            // Characters that are neither letters nor quotes build up as literal text.
            m_literal += c;
        }
    }
    // Text after an unclosed quote is written as it stands. Literal text that is still pending
    // always comes before the open run, so it is flushed first.
    flushLiteral();
    if (m_runLetter != 0)
        endRun();
    return m_output;
}

void CDateFormatter::endRun()
{
    flushLiteral();
    const std::size_t index = kLetters.find(m_runLetter);
    writeToken(m_runLetter, m_runCounters[index]);
    // Only the finished letter's counter can be nonzero, but clearing all of them keeps the "all 0
    // between runs" rule.
    m_runCounters.fill(0);
    m_runLetter = 0;
}

void CDateFormatter::flushLiteral()
{
    m_output += m_literal;
    m_literal.clear();
}

void CDateFormatter::writeNumber(int value, int minimumDigits)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<int>(end - digits);
    // Negative values get no padding. For example, 5 with two digits gives "05", and 2024 with one
    // gives "2024".
    if (value >= 0 && length < minimumDigits)
        m_output.append(static_cast<std::size_t>(minimumDigits - length), '0');
    m_output.append(digits, end);
}

void CDateFormatter::writeToken(char letter, int length)
{
    const OleDate::Fields& f = m_fields;
    // Monday is the locale's first day name, Sunday its seventh.
    const int localeDay = f.dayOfWeek == 0 ? 7 : f.dayOfWeek;
    switch (letter) {
    case 'd':
        if (length <= 2) {
            writeNumber(f.day, length);
            return;
        }
        if (length <= 4) {
            m_output += m_locale.dayName(localeDay, length == 3);
            return;
        }
        break;
    case 'M':
        if (length <= 2) {
            writeNumber(f.month, length);
            return;
        }
        if (length <= 4) {
            m_output += m_locale.monthName(f.month, length == 3);
            return;
        }
        break;
    case 'y':
        if (length == 1) {
            writeNumber(f.year, 1);
            return;
        }
        if (length == 2) {
            // Year 2005 gives "05".
            writeNumber(f.year % 100, 2);
            return;
        }
        if (length == 4) {
            writeNumber(f.year, 4);
            return;
        }
        break;
    case 'q':
        if (length == 1) {
            writeNumber((f.month - 1) / 3 + 1, 1);
            return;
        }
        break;
    case 'w':
        if (length <= 2) {
            // The weekday of 1 January is reached by stepping back dayOfYear - 1 days. The second
            // modulo undoes a negative remainder: day 10 on a Friday (5) gives (-4 + 7) % 7 = 3, a
            // Wednesday.
            const int januaryFirst = ((f.dayOfWeek - (f.dayOfYear - 1)) % 7 + 7) % 7;
            writeNumber(WeekOfYear(f.dayOfYear, januaryFirst), length);
            return;
        }
        break;
    case 'g':
        // 'g' writes nothing at any run length.
        return;
    case 'h':
        if (length <= 2) {
            // Hour 0 gives 12 and hour 13 gives 1.
            writeNumber(f.hour % 12 == 0 ? 12 : f.hour % 12, length);
            return;
        }
        break;
    case 'H':
        if (length <= 2) {
            writeNumber(f.hour, length);
            return;
        }
        break;
    case 'm':
        if (length <= 2) {
            writeNumber(f.minute, length);
            return;
        }
        break;
    case 's':
        if (length <= 2) {
            writeNumber(f.second, length);
            return;
        }
        break;
    case 't':
        if (length <= 2) {
            const std::string designator =
                f.hour < 12 ? m_locale.amDesignator() : m_locale.pmDesignator();
            // A single 't' writes the designator cut down by Utf8Prefix to length 1.
            m_output += length == 1 ? Utf8Prefix(designator, 1) : std::string_view(designator);
            return;
        }
        break;
    }
    // Lengths no case accepts, such as "yyy" or "ddddd", end up here.
    m_output += "???";
}

} // namespace quellor
