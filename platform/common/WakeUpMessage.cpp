/*
 * Turns a WakeUpRequest into one prefixed text line and back; parsing accepts only a bare "front",
 * "front" with a key number, or "wake -1", and returns nothing for anything else.
 */
#include "platform/common/WakeUpMessage.h"

#include "base/KeyName.h"

namespace quellor {

namespace {

constexpr std::string_view kPrefix = "QUELLOR/1 ";

// Plain decimal digits, no sign, no leading zero, within the key range.
std::optional<int> ParseKeyNumber(std::string_view text)
{
    // Eight digits at most keeps the value far from int64 overflow in the loop; "042" is refused
    // for its leading zero, while "0" alone passes this test.
    if (text.empty() || text.size() > 8 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (!IsKeyNumber(value))
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

std::string FormatWakeUp(const WakeUpRequest& request)
{
    std::string line(kPrefix);
    if (request.bringToFront) {
        line += "front";
        if (request.parameter)
            line += ' ' + std::to_string(*request.parameter);
    } else {
        line += "wake " + std::to_string(request.parameter.value_or(-1));
    }
    return line;
}

std::optional<WakeUpRequest> ParseWakeUp(std::string_view line)
{
    // The length limit covers the whole line, prefix included, before anything else is parsed.
    if (line.size() > kMaxWakeUpMessage || line.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    line.remove_prefix(kPrefix.size());
    if (line == "front")
        return WakeUpRequest{true, std::nullopt};
    if (line.substr(0, 6) == "front ") {
        if (auto key = ParseKeyNumber(line.substr(6)))
            return WakeUpRequest{true, key};
        return std::nullopt;
    }
    // Only a rescheduling wakes without bringing the window forward.
    if (line == "wake -1")
        return WakeUpRequest{false, -1};
    return std::nullopt;
}

} // namespace quellor
