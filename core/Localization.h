#pragma once

#include "core/Storage.h"
#include "core/TimeArithmetic.h"
#include "platform/api/Locale.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quellor {

// The user-interface languages: the name the options dialog shows, in the order it adds them,
// the string-id offset of the language's block in the string table, and the platform's primary
// language number that picks the language on a device set to it.
struct LanguageChoice {
    std::string_view name;
    int offset;
    std::uint16_t primaryLanguage;
};
inline constexpr std::array<LanguageChoice, 6> kLanguageChoices = {{
    {"deutsch", 1000, 0x07},
    {"english", 0, 0x09},
    {"française", 2000, 0x0C},
    {"español", 3000, 0x0A},
    {"italiano", 4000, 0x10},
    {"türk", 5000, 0x1F},
}};

// Whether the offset is that of one of the languages above.
bool IsLanguageOffset(int offset);

// The text with id + languageOffset from the program's string table, or the empty text when
// the table has none. There is no fall-back to English: a missing text comes out empty.
std::string LoadLocalizedString(int id, int languageOffset);

// The offset of the language with that platform language identifier, English for a language
// without its own block. Only the primary language (the low 10 bits) counts.
int LanguageOffsetForLanguageId(std::uint16_t languageId);

// The offset for the device's default language.
int GetDefaultLanguageOffset(const ILocale& locale);

// The language at program start: the stored "language" setting, or the device's default when
// none is stored or the stored value names no language. The value is written back so that it
// is stored from the first start on.
int LoadLanguageOffset(CStorage& storage, const ILocale& locale);
// The same offset without writing it back.
int ReadLanguageOffset(CStorage& storage, const ILocale& locale);

// The device's time picture turned into a format for FormatLocaleTime ("HH:mm:ss" gives
// "%H:%M:%S", "h:mm:ss tt" gives "%#I:%M:%S %p").
std::string GetLocaleTimeFormat(const ILocale& locale);

// A time of day in a format from GetLocaleTimeFormat, as the runtime library's time formatting
// writes it into a buffer of `bufferSize` characters; %p writes the locale's designators
// ("AM" and "PM" where the locale has none). A failed formatting gives the empty text.
std::string FormatLocaleTime(std::string_view format, const LocalTime& time, const ILocale& locale,
                             std::size_t bufferSize);

} // namespace quellor
