#pragma once

#include "platform/api/Clock.h"

#include <cstdint>
#include <string>

namespace quellor {

// A clock that tests set and advance by hand. Rooted in a folder, it reads the time from the
// file "clock" there on every call, so that separate processes agree on it: the file holds
// either seconds since 1970 UTC or a local time "YYYY-MM-DDTHH:MM:SS". Without that file the
// simulated clock follows the real one.
class SimClock final : public IClock {
public:
    // In memory, starting at the given instant.
    explicit SimClock(std::int64_t start = 0) : m_now(start) {}
    // Rooted in a folder.
    static SimClock inFolder(const std::string& folder);

    std::int64_t now() const override;
    std::int64_t nowMilliseconds() const override;
    std::uint32_t tickCount() const override;

    // Sets the instant; the clock stands at the start of that second.
    void set(std::int64_t now);
    // Moves an in-memory clock to a millisecond within its current second (0 to 999).
    void setMillisecond(int millisecond) { m_millisecond = millisecond; }
    void advance(std::int64_t seconds) { set(now() + seconds); }
    void setTickCount(std::uint32_t ticks) { m_ticks = ticks; }

    // Parses the clock file's text; false when it is neither form.
    static bool parse(const std::string& text, std::int64_t& out);

private:
    std::int64_t m_now;
    int m_millisecond = 0;
    std::uint32_t m_ticks = 0;
    std::string m_file;
};

} // namespace quellor
