/*
 * Builds the LocaleData tables the simulated device formats with: two fixed sets, and one that
 * starts from the English (United States) set and applies a device folder's "locale" file. Each
 * function returns a new LocaleData by value, which the SimLocale constructors pass to
 * LocaleTable.
 */
#include "platform/sim/SimLocale.h"

#include <cstdlib>
#include <fstream>

namespace quellor {

LocaleData SimLocale::englishUs()
{
    LocaleData d;
    d.languageId = 0x0409;
    d.timeFormat = "h:mm:ss tt";
    d.shortDateFormat = "M/d/yyyy";
    // Days run Monday to Sunday and months January to December, and each abbreviated list keeps
    // that order, so the same index names the same day or month in the full and short lists.
    d.dayNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    d.abbreviatedDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    d.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    d.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    d.am = "AM";
    d.pm = "PM";
    return d;
}

LocaleData SimLocale::german()
{
    LocaleData d;
    d.languageId = 0x0407;
    d.timeFormat = "HH:mm:ss";
    d.shortDateFormat = "dd.MM.yyyy";
    d.dayNames = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    d.abbreviatedDayNames = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    d.monthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    d.abbreviatedMonthNames = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                               "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Both designators are empty because the German time picture uses the 24-hour "HH" and has no
    // "tt" field.
    d.am = "";
    d.pm = "";
    return d;
}

LocaleData SimLocale::fromFolder(const std::string& folder)
{
    // Starting from the English set means that a missing file, an empty file or absent keys leave
    // those values in place. When the file cannot be opened, getline fails at once and the English
    // set is returned unchanged.
    LocaleData d = englishUs();
    std::ifstream in(folder + "/locale");
    std::string line;
    while (std::getline(in, line)) {
        // Strips a trailing carriage return so that files with CRLF line endings work. Without
        // this, "timeFormat=HH:mm\r" would keep the \r in the picture.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The line is split at the first '=', so a value may itself contain '='. Keys must match
        // exactly, with no trimming of spaces. When a key appears twice, the later line wins.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "language") {
            char* end = nullptr;
            // Base 0 accepts decimal and "0x" hex, so "1031" and "0x407" give the same id.
            const unsigned long id = std::strtoul(value.c_str(), &end, 0);
            // The id is taken only when the whole value parsed and fits 16 bits. "12abc", an empty
            // value or "0x10000" keep the previous id.
            if (!value.empty() && end && *end == '\0' && id <= 0xFFFF)
                d.languageId = static_cast<std::uint16_t>(id);
        } else if (key == "timeFormat") {
            d.timeFormat = value;
        } else if (key == "shortDateFormat") {
            d.shortDateFormat = value;
        }
    }
    return d;
}

} // namespace quellor
