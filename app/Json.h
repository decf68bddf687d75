#pragma once

#include <string>
#include <string_view>

namespace quellor {

// `text` as a JSON string literal, quotes included. Bytes that are not valid UTF-8 become
// U+FFFD, so the output is always valid JSON whatever a stored text holds.
std::string JsonString(std::string_view text);

} // namespace quellor
