#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace quellor {

// The platform's language identifier of a POSIX locale name ("de_DE.UTF-8", "tr", "pt_BR@x"):
// the platform's primary language number with the default sublanguage (1) above its low 10
// bits, so 0x0407 for German. "C", "POSIX" and empty names give English (0x0409); languages the
// platform has no number for give 0 (neutral).
std::uint16_t LanguageIdFromLocaleName(std::string_view name);

// The language of messages as gettext finds it: the first entry of LANGUAGE, unless the
// locale is "C"; else LC_ALL, LC_MESSAGES and LANG, the first that is set and not empty.
// `getenv` answers like std::getenv.
std::uint16_t LanguageIdFromEnvironment(const std::function<const char*(const char*)>& getenv);

} // namespace quellor
