#pragma once

#include "core/TimeArithmetic.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace quellor::test {

// Environment variables set (or, for nothing, unset) for one test and put back as they were when
// the guard goes.
class Environment {
public:
    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment()
    {
        for (const auto& [name, value] : m_old)
            Apply(name, value);
    }

    void set(const std::string& name, const std::optional<std::string>& value)
    {
        if (!m_old.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_old[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Apply(name, value);
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
        // localtime_r keeps the zone it last read until tzset() reads it again.
        if (name == "TZ")
            tzset();
    }

    std::map<std::string, std::optional<std::string>> m_old;
};

// Pins the time zone for the life of the guard and puts the old one back afterwards.
class TzGuard {
public:
    explicit TzGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TzGuard()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TzGuard(const TzGuard&) = delete;
    TzGuard& operator=(const TzGuard&) = delete;

private:
    std::optional<std::string> m_old;
};

// A local time as a time point, for readable tests.
inline TimePoint Local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return MakeTimePoint(y, mo, d, h, mi, s);
}

} // namespace quellor::test

#include <filesystem>
#include <stdlib.h>

namespace quellor::test {

// A fresh folder under the system's temporary folder, removed with the guard.
class TempDir {
public:
    TempDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quellor-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace quellor::test
