#pragma once

#include "platform/api/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quellor {

// A clock that tests set and advance by hand. Rooted in a folder, it reads the time from the
// file "clock" there on every call, so that separate processes agree on it: the file holds
// either seconds since 1970 UTC or a local time "YYYY-MM-DDTHH:MM:SS", within the clock's range.
// Without that file the simulated clock follows the real one. A file that holds anything else
// is the clock's problem(); meanwhile the clock stays at the last time it read.
class SimClock final : public IClock {
public:
    // In memory, starting at the given instant.
    explicit SimClock(std::int64_t start = 0) : m_now(start) {}
    // Rooted in a folder.
    static SimClock inFolder(const std::string& folder);

    std::int64_t now() const override;
    std::int64_t nowMilliseconds() const override;
    std::uint32_t tickCount() const override;
    std::string problem() const override;

    // Sets the instant; the clock stands at the start of that second.
    void set(std::int64_t now);
    // Moves an in-memory clock to a millisecond within its current second (0 to 999).
    void setMillisecond(int millisecond) { m_millisecond = millisecond; }
    void advance(std::int64_t seconds) { set(now() + seconds); }
    // Moves an in-memory clock on by milliseconds (back, for a negative count).
    void advanceMilliseconds(std::int64_t ms);
    void setTickCount(std::uint32_t ticks) { m_ticks = ticks; }

    // Parses the clock file's text; false when it is neither form exactly (a date that does not
    // exist, a field out of range, anything more) or lies outside the clock's range.
    static bool parse(const std::string& text, std::int64_t& out);

private:
    enum class FileState { Missing, Valid, Invalid, Unreadable };
    // Reads the clock file into `out`; `text` receives what it holds.
    FileState readFile(std::int64_t& out, std::string* text = nullptr) const;

    std::int64_t m_now;
    int m_millisecond = 0;
    std::uint32_t m_ticks = 0;
    std::string m_file;
    mutable std::optional<std::int64_t> m_lastRead; // the last time the file held
};

} // namespace quellor
