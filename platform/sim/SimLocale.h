#pragma once

#include "platform/common/LocaleTable.h"

#include <string>

namespace quellor {

// The simulated device's locale: fixed tables, so that what tests format does not depend on
// the machine. English (United States) unless a test picks another or changes the data.
class SimLocale final : public LocaleTable {
public:
    SimLocale() : LocaleTable(englishUs()) {}
    explicit SimLocale(LocaleData data) : LocaleTable(std::move(data)) {}

    // English (United States): "h:mm:ss tt", "M/d/yyyy", AM and PM.
    static LocaleData englishUs();
    // German (Germany): "HH:mm:ss", "dd.MM.yyyy", no designators.
    static LocaleData german();

    // The locale of a device rooted in a folder: English (United States), changed by the lines
    // of the file "locale" there, if it exists: "language=<number>" (decimal or 0x...),
    // "timeFormat=<picture>" and "shortDateFormat=<picture>". Other lines are ignored.
    static LocaleData fromFolder(const std::string& folder);
};

} // namespace quellor
