/*
 * Turns POSIX locale names, and the locale variables of the environment, into the platform's
 * 16-bit language identifiers. A name is cut to its language code, lowercased and looked up in a
 * fixed table. The environment function picks the locale text in gettext's order and hands it to
 * the name lookup.
 */
#include "platform/common/LanguageId.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace quellor {

namespace {

// Shifted above the low 10 bits it forms the sublanguage: "fr" with primary 0x0c gives (1 << 10) |
// 0x0c = 0x040C.
constexpr std::uint16_t kSublangDefault = 1;

// ISO 639 codes and the platform's primary language numbers.
constexpr std::pair<std::string_view, std::uint16_t> kPrimaryLanguages[] = {
    {"af", 0x36}, {"am", 0x5e}, {"ar", 0x01}, {"as", 0x4d}, {"az", 0x2c},  {"be", 0x23},
    {"bg", 0x02}, {"bn", 0x45}, {"br", 0x7e}, {"bs", 0x1a}, {"ca", 0x03},  {"cs", 0x05},
    {"cy", 0x52}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08}, {"en", 0x09},  {"es", 0x0a},
    {"et", 0x25}, {"eu", 0x2d}, {"fa", 0x29}, {"fi", 0x0b}, {"fil", 0x64}, {"fo", 0x38},
    {"fr", 0x0c}, {"fy", 0x62}, {"ga", 0x3c}, {"gd", 0x91}, {"gl", 0x56},  {"gu", 0x47},
    {"he", 0x0d}, {"hi", 0x39}, {"hr", 0x1a}, {"hu", 0x0e}, {"hy", 0x2b},  {"id", 0x21},
    {"is", 0x0f}, {"it", 0x10}, {"ja", 0x11}, {"ka", 0x37}, {"kk", 0x3f},  {"km", 0x53},
    {"kn", 0x4b}, {"ko", 0x12}, {"ky", 0x40}, {"lb", 0x6e}, {"lo", 0x54},  {"lt", 0x27},
    {"lv", 0x26}, {"mk", 0x2f}, {"ml", 0x4c}, {"mn", 0x50}, {"mr", 0x4e},  {"ms", 0x3e},
    {"mt", 0x3a}, {"nb", 0x14}, {"ne", 0x61}, {"nl", 0x13}, {"nn", 0x14},  {"no", 0x14},
    {"pa", 0x46}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19},  {"sk", 0x1b},
    {"sl", 0x24}, {"sq", 0x1c}, {"sr", 0x1a}, {"sv", 0x1d}, {"sw", 0x41},  {"ta", 0x49},
    {"te", 0x4a}, {"th", 0x1e}, {"tk", 0x42}, {"tr", 0x1f}, {"uk", 0x22},  {"ur", 0x20},
    {"uz", 0x43}, {"vi", 0x2a}, {"zh", 0x04},
};

bool IsCLocale(std::string_view name)
{
    // Only the part before a codeset suffix counts, so "C.UTF-8" counts as C.
    const std::string_view base = name.substr(0, name.find('.'));
    return base == "C" || base == "POSIX";
}

const char* NonEmpty(const char* value)
{
    // An unset and an empty variable count alike, so an empty LC_ALL falls through to LC_MESSAGES.
    return value && *value ? value : nullptr;
}

} // namespace

std::uint16_t LanguageIdFromLocaleName(std::string_view name)
{
    if (name.empty() || IsCLocale(name))
        return (kSublangDefault << 10) | 0x09;
    // "pt_BR@x" gives "pt"; a name with none of these separators is used whole.
    std::string language(name.substr(0, name.find_first_of("_.@-")));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Linear search; several codes share a number, such as nb, nn and no.
    for (const auto& [code, primary] : kPrimaryLanguages) {
        if (code == language)
            return static_cast<std::uint16_t>((kSublangDefault << 10) | primary);
    }
    // A code missing from the table, such as any three-letter one but "fil", gives 0.
    return 0;
}

std::uint16_t LanguageIdFromEnvironment(const std::function<const char*(const char*)>& getenv)
{
    const char* locale = NonEmpty(getenv("LC_ALL"));
    if (!locale)
        locale = NonEmpty(getenv("LC_MESSAGES"));
    if (!locale)
        locale = NonEmpty(getenv("LANG"));
    // With no locale at all, or a C one, LANGUAGE is not read and the result is English.
    if (!locale || IsCLocale(locale))
        return LanguageIdFromLocaleName("C");
    if (const char* list = NonEmpty(getenv("LANGUAGE"))) {
        const std::string_view entries(list);
        std::size_t start = 0;
        // Empty entries, as in "::de", are skipped. The first non-empty entry decides even when it
        // gives 0. After the last entry end equals the size and start passes it, which ends the
        // loop.
        while (start <= entries.size()) {
            const std::size_t end = std::min(entries.find(':', start), entries.size());
            if (end > start)
                return LanguageIdFromLocaleName(entries.substr(start, end - start));
            start = end + 1;
        }
    }
    // Reached only when LANGUAGE is unset, empty or made of colons alone.
    return LanguageIdFromLocaleName(locale);
}

} // namespace quellor
