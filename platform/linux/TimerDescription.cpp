/*
 * Builds the description text of this program's timers and reads it back, and converts between
 * instants, UTC calendar text and local broken-down time. TimerDescription writes the instant as
 * UTC calendar text and escapes the command line. ParseTimerDescription matches that same layout
 * with an anchored regular expression, unescapes the parts and rebuilds the trigger, so that a
 * unit's row alone yields its trigger. The time helpers use mktime for local time, and timegm and
 * gmtime_r for UTC.
 */
#include "platform/linux/TimerDescription.h"

#include <QRegularExpression>

#include <ctime>

namespace quellor::systemd {

namespace {

const char* const kAlarmPrefix = "Quellor alarm at ";
const char* const kElapsedMark = ", set by elapsed time";
const char* const kTimeChange = "Quellor on a change of the system time";

// An escaped text never holds a blank, so the parser can split the application from the argument
// at the one blank between them.
bool KeptAsIs(unsigned char c)
{
    return c > 0x20 && c < 0x7F && c != '^' && c != '%' && c != '\\';
}

QString Escape(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (KeptAsIs(c)) {
            out += ch;
        } else {
            // Each other byte becomes '^' and two upper-case hex digits. For example, a blank
            // (0x20) becomes ^20, and the UTF-8 bytes 0xC3 0xA9 become ^C3^A9.
            out += '^';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    // Only ASCII remains after escaping, so the Latin-1 conversion is exact.
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Only upper-case digits are accepted, as Escape writes them, so "^2a" is refused and each
    // text has exactly one escaped form.
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text that Escape made of it; nothing for a text Escape cannot have made.
std::optional<std::string> Unescape(const QString& escaped)
{
    const QByteArray in = escaped.toLatin1();
    std::string out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == '^') {
            // A '^' needs two more characters. For "a^2", i is 1 and i + 2 = 3 is not below the
            // size 3, so the text is refused.
            if (i + 2 >= in.size())
                return std::nullopt;
            const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (KeptAsIs(c)) {
            out += static_cast<char>(c);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

QString TimerDescription(const NotificationTrigger& trigger, std::int64_t instant, TimerKind kind)
{
    QString text;
    if (trigger.type == NotificationTrigger::Type::Event) {
        text = QString::fromLatin1(kTimeChange);
    } else {
        text = QString::fromLatin1(kAlarmPrefix) + CalendarText(instant);
        if (kind == TimerKind::ElapsedTime)
            text += QString::fromLatin1(kElapsedMark);
    }
    // Neither escaped part contains a blank, so the pattern's two \S+ groups recover them exactly.
    text += QStringLiteral(": ") + Escape(trigger.application);
    // An empty argument adds nothing: a blank at the end would not survive the unit file.
    if (!trigger.arguments.empty())
        text += QLatin1Char(' ') + Escape(trigger.arguments);
    return text;
}

std::optional<DescribedTimer> ParseTimerDescription(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^Quellor (?:alarm at ([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}) UTC"
        "(, set by elapsed time)?|on a change of the system time): (\\S+)(?: (\\S+))?$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    auto application = Unescape(match.captured(3));
    // An absent group 4 gives an empty string, which unescapes to an empty argument; this matches
    // TimerDescription leaving out an empty argument.
    auto arguments = Unescape(match.captured(4));
    if (!application || !arguments)
        return std::nullopt;
    DescribedTimer result;
    NotificationTrigger& trigger = result.trigger;
    trigger.application = std::move(*application);
    trigger.arguments = std::move(*arguments);
    if (match.captured(1).isEmpty()) {
        trigger.type = NotificationTrigger::Type::Event;
        trigger.event = NotificationTrigger::kEventTimeChange;
        return result;
    }
    trigger.type = NotificationTrigger::Type::Time;
    // ParseCalendar signals failure with 0, so an alarm at exactly 1970-01-01 00:00:00 UTC is
    // refused here as well.
    trigger.startInstant = ParseCalendar(match.captured(1) + QStringLiteral(" UTC"));
    if (trigger.startInstant == 0)
        return std::nullopt;
    // Start and end are both the instant in this process's local time zone.
    trigger.start = LocalSystemTime(trigger.startInstant);
    trigger.end = trigger.start;
    result.kind = match.captured(2).isEmpty() ? TimerKind::Calendar : TimerKind::ElapsedTime;
    return result;
}

std::optional<std::int64_t> TriggerInstant(const NotificationTrigger& trigger)
{
    if (trigger.startInstant != 0)
        return trigger.startInstant;
    const SystemTime& s = trigger.start;
    // Out-of-range fields give nothing here instead of reaching mktime, which would normalize them
    // rather than fail.
    if (s.year < 1970 || s.month < 1 || s.month > 12 || s.day < 1 || s.day > 31 || s.hour > 23 ||
        s.minute > 59 || s.second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = s.year - 1900;
    tm.tm_mon = s.month - 1;
    tm.tm_mday = s.day;
    tm.tm_hour = s.hour;
    tm.tm_min = s.minute;
    tm.tm_sec = s.second;
    // A value of -1 lets mktime decide whether daylight saving time applies at that local time.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime returns -1 on failure. The valid instant one second before 1970 cannot occur here,
    // because the year is at least 1970.
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}

QString CalendarText(std::int64_t instant)
{
    const auto t = static_cast<std::time_t>(instant);
    std::tm tm{};
    // gmtime_r makes the text UTC whatever this process's time zone is.
    gmtime_r(&t, &tm);
    char buf[80];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return QString::fromLatin1(buf);
}

std::int64_t ParseCalendar(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})( UTC)?"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return 0;
    std::tm tm{};
    tm.tm_year = m.captured(1).toInt() - 1900;
    tm.tm_mon = m.captured(2).toInt() - 1;
    tm.tm_mday = m.captured(3).toInt();
    tm.tm_hour = m.captured(4).toInt();
    tm.tm_min = m.captured(5).toInt();
    tm.tm_sec = m.captured(6).toInt();
    tm.tm_isdst = -1;
    const std::time_t t = m.captured(7).isEmpty() ? std::mktime(&tm) : timegm(&tm);
    // Both a failed conversion and an unmatched text give 0.
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(t);
}

SystemTime LocalSystemTime(std::int64_t instant)
{
    const auto t = static_cast<std::time_t>(instant);
    std::tm tm{};
    localtime_r(&t, &tm);
    SystemTime s;
    // The fields are shifted by +1900 and +1 from the tm convention; dayOfWeek keeps tm_wday's
    // numbering, in which Sunday is 0.
    s.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    s.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    s.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    s.day = static_cast<std::uint16_t>(tm.tm_mday);
    s.hour = static_cast<std::uint16_t>(tm.tm_hour);
    s.minute = static_cast<std::uint16_t>(tm.tm_min);
    s.second = static_cast<std::uint16_t>(tm.tm_sec);
    return s;
}

} // namespace quellor::systemd
