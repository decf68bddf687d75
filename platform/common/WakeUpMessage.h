#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quellor {

// What a second start asks of the running instance: bring its main window to the front, and
// post its main window the wake-up message with a parameter (-1 reschedule, or the number of
// an alarm's key name); or (quellor --stop-ringing) end every alarm that rings there.
struct WakeUpRequest {
    bool bringToFront = false;
    std::optional<int> parameter;
    bool stopRinging = false;
    bool operator==(const WakeUpRequest&) const = default;
};

// The longest message the running instance reads; anything longer is refused.
inline constexpr std::size_t kMaxWakeUpMessage = 64;

// One line of text: "QUELLOR/1 front", "QUELLOR/1 front 3456031", "QUELLOR/1 wake -1" or
// "QUELLOR/1 stop-ringing".
std::string FormatWakeUp(const WakeUpRequest& request);
// The request of a line (without its end), or nothing for anything that is not exactly one of
// the forms above with a parameter in range.
std::optional<WakeUpRequest> ParseWakeUp(std::string_view line);

} // namespace quellor
