/*
 * Translates the platform's time pictures into conversion strings, then expands those conversions
 * for one time of day. ConvertTimePicture scans the picture once and hands each run of a picture
 * letter to AppendRun, which emits conversions pair by pair. FormatRuntimeTime walks such a
 * format, writes each field through AppendNumber and checks the result against a UTF-16 buffer
 * size.
 */
#include "core/TimeFormat.h"

#include "base/Unicode.h"

namespace quellor {

namespace {

// The conversion of one run of a picture letter: pairs first, then a single letter.
void AppendRun(std::string& out, char letter, std::size_t length)
{
    const char* pair = nullptr;
    const char* single = nullptr;
    switch (letter) {
    case 'h':
        pair = "%I";
        single = "%#I";
        break;
    case 'H':
        pair = "%H";
        single = "%#H";
        break;
    case 'm':
        pair = "%M";
        single = "%#M";
        break;
    case 's':
        pair = "%S";
        single = "%#S";
        break;
    // Only 't' reaches this case, since IsTimeLetter admits nothing else. Each pair and any odd
    // letter become one %p, so "ttt" gives "%p%p".
    default: // 't'
        pair = "%p";
        single = "%p";
        break;
    }
    for (std::size_t i = 0; i < length / 2; ++i)
        out += pair;
    if (length % 2 != 0)
        out += single;
}

bool IsTimeLetter(char c)
{
    return c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't';
}

void AppendNumber(std::string& out, int value, bool dropLeadingZero)
{
    if (value < 10 && !dropLeadingZero)
        out += '0';
    out += std::to_string(value);
}

} // namespace

std::string ConvertTimePicture(std::string_view picture)
{
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // A quote only toggles the mode and is never written. An unclosed quote leaves the rest of
        // the picture literal.
        if (c == '\'') {
            quoted = !quoted;
            ++i;
        } else if (c == '%') {
            out += "%%";
            ++i;
        } else if (!quoted && IsTimeLetter(c)) {
            std::size_t end = i;
            while (end < picture.size() && picture[end] == c)
                ++end;
            AppendRun(out, c, end - i);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::optional<std::string> FormatRuntimeTime(std::string_view format, const LocalTime& time,
                                             std::string_view am, std::string_view pm,
                                             std::size_t bufferSize)
{
    // Fields out of range are rejected first, so no conversion below needs to guard its value.
    if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
        time.second > 59)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        ++i;
        bool dropZero = false;
        if (i < format.size() && format[i] == '#') {
            dropZero = true;
            ++i;
        }
        // A trailing "%" or "%#" has no conversion letter, and the whole format fails.
        if (i >= format.size())
            return std::nullopt;
        switch (format[i]) {
        case 'H':
            AppendNumber(out, time.hour, dropZero);
            break;
        case 'I':
            // Hours 0 and 12 both show as 12; 13 gives 1 and 23 gives 11.
            AppendNumber(out, time.hour % 12 == 0 ? 12 : time.hour % 12, dropZero);
            break;
        case 'M':
            AppendNumber(out, time.minute, dropZero);
            break;
        case 'S':
            AppendNumber(out, time.second, dropZero);
            break;
        case 'p':
            out += time.hour < 12 ? am : pm;
            break;
        case '%':
            out += '%';
            break;
        default:
            return std::nullopt;
        }
    }
    // The +1 counts the terminating NUL: a text of 5 units fits a buffer of 6 but not one of 5.
    if (Utf16Length(out) + 1 > bufferSize)
        return std::nullopt;
    return out;
}

} // namespace quellor
