#pragma once

#include "platform/common/LocaleTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quellor {

// The user's locale on Linux. Pictures, names and designators come from Qt's view of the
// system locale (LC_ALL, LC_TIME, LANG), turned into the platform's picture syntax; the
// default language comes from the language of messages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
// The values are read once, when the object is made.
class LinuxLocale final : public LocaleTable {
public:
    LinuxLocale();
    // A locale by its name ("de_DE", "ja_JP", ...) with a given default language.
    LinuxLocale(const std::string& localeName, std::uint16_t languageId);

    // A time picture with seconds from Qt's short and long time formats (UTF-8): the short one
    // with seconds added after the minutes, or else the long one without its time zone and
    // milliseconds. "h:mm AP" gives "h:mm:ss tt"; "HH 'h' mm" falls back to the long format.
    static std::string timePictureFromQt(std::string_view shortFormat, std::string_view longFormat);

    // A date picture from a Qt date format (UTF-8): the same letters, with literal text quoted
    // where it holds a picture letter.
    static std::string datePictureFromQt(std::string_view format);
};

} // namespace quellor
