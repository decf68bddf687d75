/*
 * Maps between the user-interface languages and their string-table offsets, and loads texts by
 * offset. It picks the start-up language from storage with the device language as the fallback,
 * and formats times through the locale's picture and designators.
 */
#include "core/Localization.h"

#include "core/TimeFormat.h"
#include "resources/format/StringTable.h"

namespace quellor {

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
    // For example, id 12 in French reads entry 2012.
    const auto text = FindStringTableText(id + languageOffset);
    return text ? std::string(*text) : std::string();
}

int LanguageOffsetForLanguageId(std::uint16_t languageId)
{
    // Only the low 10 bits count: 0x0407 and 0x0807 both give 0x07, so German, offset 1000.
    const std::uint16_t primary = languageId & 0x3FF;
    for (const LanguageChoice& choice : kLanguageChoices) {
        if (choice.primaryLanguage == primary)
            return choice.offset;
    }
    // Languages without a block fall back to English.
    return 0;
}

int GetDefaultLanguageOffset(const ILocale& locale)
{
    return LanguageOffsetForLanguageId(locale.defaultLanguageId());
}

int ReadLanguageOffset(CStorage& storage, const ILocale& locale)
{
    const int fallback = GetDefaultLanguageOffset(locale);
    const int offset = storage.ReadSetting(kSettingLanguage, fallback);
    // A value that names no language would leave every text empty; it is read as missing.
    return IsLanguageOffset(offset) ? offset : fallback;
}

int LoadLanguageOffset(CStorage& storage, const ILocale& locale)
{
    const int offset = ReadLanguageOffset(storage, locale);
    // The value is written even when it was just read from storage.
    storage.WriteSetting(kSettingLanguage, offset);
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
    // An empty designator is replaced by the English one.
    if (am.empty())
        am = "AM";
    if (pm.empty())
        pm = "PM";
    return FormatRuntimeTime(format, time, am, pm, bufferSize).value_or(std::string());
}

} // namespace quellor
