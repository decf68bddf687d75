#pragma once

#include <cstdint>
#include <string>

namespace quellor {

// The locale information the program reads from the device: the default language, the user's
// time and short date pictures, and the names and designators that dates are written with.
//
// Pictures use the handheld platform's syntax, which the program's own formatting reads:
// h/hh hour 1-12, H/HH hour 0-23, m/mm minute, s/ss second, t/tt AM/PM designator, d/dd day,
// ddd/dddd day name, M/MM month, MMM/MMMM month name, y/yy/yyyy year, text between single
// quotes as it stands; other characters are literal text. All text is UTF-8.
class ILocale {
public:
    virtual ~ILocale() = default;

    // The platform's language identifier of the device's default language: the primary
    // language in the low 10 bits (7 German, 9 English, 10 Spanish, 12 French, 16 Italian,
    // 17 Japanese, 31 Turkish, ...), the sublanguage above them.
    virtual std::uint16_t defaultLanguageId() const = 0;

    // The user's time picture with seconds, such as "HH:mm:ss" or "h:mm:ss tt".
    virtual std::string timeFormat() const = 0;

    // The user's short date picture, such as "dd.MM.yyyy" or "M/d/yy".
    virtual std::string shortDateFormat() const = 0;

    // Names of the system default locale. Days are numbered 1 (Monday) to 7 (Sunday), months
    // 1 to 12; a number out of range gives the empty text.
    virtual std::string dayName(int day, bool abbreviated) const = 0;
    virtual std::string monthName(int month, bool abbreviated) const = 0;

    // The designators written after times before noon and from noon on; either may be empty.
    virtual std::string amDesignator() const = 0;
    virtual std::string pmDesignator() const = 0;
};

} // namespace quellor
