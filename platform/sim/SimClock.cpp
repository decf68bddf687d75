#include "platform/sim/SimClock.h"

#include "platform/common/LinuxClock.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace quellor {

SimClock SimClock::inFolder(const std::string& folder)
{
    SimClock clock(0);
    clock.m_file = folder + "/clock";
    return clock;
}

bool SimClock::parse(const std::string& text, std::int64_t& out)
{
    std::string s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    if (s.empty())
        return false;
    int y, mo, d, h, mi, sec;
    char tail;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail) ==
        6) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = sec;
        tm.tm_isdst = -1;
        std::time_t t = std::mktime(&tm);
        if (t == static_cast<std::time_t>(-1))
            return false;
        out = t;
        return true;
    }
    std::istringstream in(s);
    long long v;
    if (in >> v && in.eof()) {
        out = v;
        return true;
    }
    return false;
}

std::int64_t SimClock::now() const
{
    if (m_file.empty())
        return m_now;
    std::ifstream in(m_file);
    std::stringstream text;
    text << in.rdbuf();
    std::int64_t t;
    if (in && parse(text.str(), t))
        return t;
    return LinuxClock().now();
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

void SimClock::set(std::int64_t now)
{
    if (m_file.empty()) {
        m_now = now;
        m_millisecond = 0;
        return;
    }
    std::ofstream out(m_file, std::ios::trunc);
    out << now << '\n';
}

} // namespace quellor
