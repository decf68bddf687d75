#include "core/Localization.h"

#include "core/TimeFormat.h"
#include "resources/format/StringTable.h"

namespace quellor {

namespace {

// The platform's primary language numbers of the languages with their own block.
constexpr std::uint16_t kPrimaryGerman = 7;
constexpr std::uint16_t kPrimarySpanish = 10;
constexpr std::uint16_t kPrimaryFrench = 12;
constexpr std::uint16_t kPrimaryItalian = 16;
constexpr std::uint16_t kPrimaryTurkish = 31;

} // namespace

bool IsLanguageOffset(int offset)
{
    for (const LanguageChoice& choice : kLanguageChoices) {
        if (choice.offset == offset)
            return true;
    }
    return false;
}

std::string LoadLocalizedString(int id, int languageOffset)
{
    const auto text = FindStringTableText(id + languageOffset);
    return text ? std::string(*text) : std::string();
}

int LanguageOffsetForLanguageId(std::uint16_t languageId)
{
    switch (languageId & 0x3FF) {
    case kPrimaryGerman:
        return 1000;
    case kPrimaryFrench:
        return 2000;
    case kPrimarySpanish:
        return 3000;
    case kPrimaryItalian:
        return 4000;
    case kPrimaryTurkish:
        return 5000;
    default:
        return 0;
    }
}

int GetDefaultLanguageOffset(const ILocale& locale)
{
    return LanguageOffsetForLanguageId(locale.defaultLanguageId());
}

int LoadLanguageOffset(CStorage& storage, const ILocale& locale)
{
    const int fallback = GetDefaultLanguageOffset(locale);
    int offset = storage.ReadSetting("language", fallback);
    // A value that names no language would leave every text empty; it is read as missing.
    if (!IsLanguageOffset(offset))
        offset = fallback;
    storage.WriteSetting("language", offset);
    return offset;
}

std::string GetLocaleTimeFormat(const ILocale& locale)
{
    return ConvertTimePicture(locale.timeFormat());
}

std::string FormatLocaleTime(std::string_view format, const LocalTime& time, const ILocale& locale,
                             std::size_t bufferSize)
{
    std::string am = locale.amDesignator();
    std::string pm = locale.pmDesignator();
    if (am.empty())
        am = "AM";
    if (pm.empty())
        pm = "PM";
    return FormatRuntimeTime(format, time, am, pm, bufferSize).value_or(std::string());
}

} // namespace quellor
