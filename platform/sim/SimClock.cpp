#include "platform/sim/SimClock.h"

#include "platform/common/LinuxClock.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace quellor {

namespace {

// A clock file is a line of text; anything much longer is not one.
constexpr std::size_t kMaxClockText = 64;

// Seconds since 1970: an optional minus sign and decimal digits, nothing else.
bool ParseSeconds(std::string_view s, std::int64_t& out)
{
    if (s.empty() || s == "-")
        return false;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && s.front() != '+';
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A local time "YYYY-MM-DDTHH:MM:SS" that names a real date and time of day. A time that the
// clocks skip in spring is moved on by the gap, as the runtime library does.
bool ParseLocalTime(std::string_view s, std::int64_t& out)
{
    static constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
    if (s.size() != kPattern.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool digit = s[i] >= '0' && s[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : s[i] != kPattern[i])
            return false;
    }
    const auto field = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (s[i] - '0');
        return value;
    };
    const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return false;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return false;
    out = t;
    return true;
}

// The file's text for a message: printable ASCII as it is, anything else as '?', cut short.
std::string Shown(const std::string& text)
{
    std::string shown;
    for (char c : text.substr(0, 40))
        shown.push_back(c >= ' ' && c <= '~' ? c : '?');
    return text.size() > 40 ? shown + "..." : shown;
}

} // namespace

SimClock SimClock::inFolder(const std::string& folder)
{
    SimClock clock(0);
    clock.m_file = folder + "/clock";
    return clock;
}

bool SimClock::parse(const std::string& text, std::int64_t& out)
{
    std::string_view s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.remove_suffix(1);
    std::int64_t t = 0;
    if (!ParseSeconds(s, t) && !ParseLocalTime(s, t))
        return false;
    if (t < kEarliestClockTime || t > kLatestClockTime)
        return false;
    out = t;
    return true;
}

SimClock::FileState SimClock::readFile(std::int64_t& out, std::string* text) const
{
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        return ec ? FileState::Unreadable : FileState::Missing;
    std::ifstream in(m_file, std::ios::binary);
    if (!in)
        return FileState::Unreadable;
    std::string content(kMaxClockText + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (text)
        *text = content;
    return content.size() <= kMaxClockText && parse(content, out) ? FileState::Valid
                                                                  : FileState::Invalid;
}

std::int64_t SimClock::now() const
{
    if (m_file.empty())
        return m_now;
    std::int64_t t = 0;
    switch (readFile(t)) {
    case FileState::Valid:
        m_lastRead = t;
        return t;
    case FileState::Missing:
        return LinuxClock().now();
    default:
        // No start runs on such a file (see problem()); one rewritten while a process runs
        // leaves the clock where it was rather than jumping to the real time.
        return m_lastRead.value_or(LinuxClock().now());
    }
}

std::string SimClock::problem() const
{
    if (m_file.empty())
        return {};
    std::int64_t t = 0;
    std::string text;
    switch (readFile(t, &text)) {
    case FileState::Invalid:
        return "The clock file " + m_file + " does not hold a valid time (\"" + Shown(text) +
               "\"): write seconds since 1970 or a local time YYYY-MM-DDTHH:MM:SS, from 1970 "
               "to 9999.";
    case FileState::Unreadable:
        return "The clock file " + m_file + " cannot be read.";
    default:
        return {};
    }
}

std::int64_t SimClock::nowMilliseconds() const
{
    if (m_file.empty())
        return m_now * 1000 + m_millisecond;
    std::ifstream in(m_file);
    std::stringstream text;
    text << in.rdbuf();
    std::int64_t t;
    if (in && parse(text.str(), t))
        return t * 1000;
    return LinuxClock().nowMilliseconds();
}

std::uint32_t SimClock::tickCount() const
{
    return m_file.empty() ? m_ticks : LinuxClock().tickCount();
}

void SimClock::advanceMilliseconds(std::int64_t ms)
{
    const std::int64_t total = nowMilliseconds() + ms;
    const std::int64_t seconds = total / 1000 - (total % 1000 < 0 ? 1 : 0);
    set(seconds);
    if (m_file.empty())
        m_millisecond = static_cast<int>(total - seconds * 1000);
}

void SimClock::set(std::int64_t now)
{
    if (m_file.empty()) {
        m_now = now;
        m_millisecond = 0;
        return;
    }
    // Written beside and renamed into place, so that another process never reads half of it.
    const std::string written = m_file + ".new";
    std::ofstream(written, std::ios::trunc) << now << '\n';
    std::error_code ignored;
    std::filesystem::rename(written, m_file, ignored);
}

} // namespace quellor
