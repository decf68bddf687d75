/*
 * Checks the built string table. English texts use ids below 1000, and each language listed in
 * kLanguageChoices repeats those ids at its offset. Every language block must hold each English id
 * with non-empty valid UTF-8 text that keeps the English printf conversions and line breaks, and
 * the table must hold no id outside these blocks. Further tests pin chosen texts word for word and
 * the weekday abbreviations. They also show that a missing id, an unknown offset or a negative id
 * yields an empty string, with no fall-back to English.
 */
#include "resources/format/StringTable.h"
#include "base/Unicode.h"
#include "core/Localization.h"
#include "resources/StringIds.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace quellor;

namespace {

// English texts are the ids below 1000; every other block adds its offset to the same ids.
std::set<int> EnglishIds()
{
    std::set<int> ids;
    for (const StringTableEntry& e : StringTableEntries()) {
        if (e.id < 1000)
            ids.insert(e.id);
    }
    return ids;
}

// The printf conversions and line breaks of a text, in order: a translation must keep them, or
// the window that fills in "%s" reads past its arguments.
std::string Skeleton(std::string_view text)
{
    // For example, "Next alarm: %s" gives "%s", and the no-sound text gives just "\n"; a % at the
    // very end is dropped.
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            s += text.substr(i, 2);
            ++i;
        } else if (text[i] == '\n') {
            s += '\n';
        }
    }
    return s;
}

} // namespace

TEST(StringTableTest, EveryLanguageHoldsExactlyTheEnglishIds)
{
    const std::set<int> english = EnglishIds();
    // The English block holds an id per text of the windows (the build checks that every id
    // named in the script has its English text).
    EXPECT_EQ(english.size(), 57u);

    std::set<int> all;
    for (const StringTableEntry& e : StringTableEntries())
        all.insert(e.id);
    for (const LanguageChoice& language : kLanguageChoices) {
        for (const int id : english) {
            // The id in a language is the English id plus that language's offset.
            const std::string text = LoadLocalizedString(id, language.offset);
            EXPECT_FALSE(text.empty()) << language.name << " misses " << id;
            EXPECT_TRUE(IsValidUtf8(text)) << language.name << " " << id;
            EXPECT_EQ(Skeleton(text), Skeleton(LoadLocalizedString(id, 0)))
                << language.name << " " << id << ": " << text;
            // Crossing off each expected id leaves in all only the ids that belong to no block.
            all.erase(id + language.offset);
        }
    }
    // gtest streams the message only when the check fails, so begin() is dereferenced only when
    // all is not empty.
    EXPECT_TRUE(all.empty()) << "ids outside the six blocks, first " << *all.begin();
}

TEST(StringTableTest, FixedTextsAreWordForWord)
{
    struct Case {
        int id;
        int offset;
        const char* text;
    };
    const Case cases[] = {
        {IDS_NO_SOUND_SELECTED, 0,
         "You have not selected any file. No sound will be played during the alarm.\n"
         "Continue? "},
        {IDS_PLAYER_FAILED, 0, "Couldn't initialize the Windows Media Player!"},
        {IDS_NEXT_ALARM, 0, "Next alarm: %s"},
        {IDS_YES, 1000, "Ja"},
        {IDS_NO, 1000, "Nein"},
        {IDS_YES, 2000, "Oui"},
        {IDS_NO, 2000, "Non"},
        {IDS_YES, 3000, "Si"},
        {IDS_NO, 3000, "No"},
        {IDS_YES, 4000, "Si"},
        {IDS_NO, 4000, "No"},
        {IDS_YES, 5000, "Evet"},
        {IDS_NEXT_ALARM, 1000, "Nächster Alarm: %s"},
        {IDS_NO_ACTIVE_ALARM, 1000, "Kein aktiver Alarm."},
        {IDS_NEXT_ALARM, 2000, "Alarme prochaine: %s"},
        {IDS_NO_ACTIVE_ALARM, 2000, "Aucune alarme active."},
        {IDS_NEXT_ALARM, 3000, "Alarma siguiente: %s"},
        {IDS_NO_ACTIVE_ALARM, 3000, "Ninguna alarma activa."},
        {IDS_NEXT_ALARM, 4000, "Allarme seguente: %s"},
        {IDS_NO_ACTIVE_ALARM, 4000, "Nessun allarme attivo."},
        {IDS_NEXT_ALARM, 5000, "Sonraki Uyari: %s"},
        {IDS_NO_ACTIVE_ALARM, 5000, "Tanimli Uyari Yok."},
        // The main window's buttons in German.
        {IDS_ADD, 1000, "Hinzufügen"},
        {IDS_EDIT, 1000, "Bearbeiten"},
        {IDS_TEST, 1000, "Testen"},
        {IDS_REMOVE, 1000, "Entfernen"},
        {IDS_OPTIONS, 1000, "Optionen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadLocalizedString(c.id, c.offset), c.text) << c.id << "+" << c.offset;
}

TEST(StringTableTest, WeekDayAbbreviationsFollowTheLanguage)
{
    const std::pair<int, std::array<const char*, 7>> rows[] = {
        {0, {"Mo", "Tu", "We", "Th", "Fr", "Sa", "So"}},
        {1000, {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},
        {2000, {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"}},
        {3000, {"Lu", "Ma", "Mi", "Ju", "Vi", "Sá", "Do"}},
        {4000, {"Lu", "Ma", "Me", "Gi", "Ve", "Sa", "Do"}},
        {5000, {"Pt", "Sa", "Çr", "Pr", "Cm", "Ct", "Pz"}},
    };
    for (const auto& [offset, days] : rows) {
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(LoadLocalizedString(IDS_MONDAY + i, offset), days[i]) << offset << " " << i;
    }
}

TEST(StringTableTest, MissingTextIsEmptyWithoutFallBack)
{
    // No lookup falls back to English; each of these yields an empty string.
    EXPECT_EQ(LoadLocalizedString(IDS_PLAYER_FAILED + 1, 0), ""); // a gap between ids
    EXPECT_EQ(LoadLocalizedString(IDS_END_SOUND - 2, 1000), "");  // a gap in another block
    EXPECT_EQ(LoadLocalizedString(IDS_ADD, 6000), "");            // no such language
    // 1234 is not a block offset, so IDS_ADD + 1234 has no text.
    EXPECT_EQ(LoadLocalizedString(IDS_ADD, 1234), ""); // not an offset: no English text either
    EXPECT_EQ(LoadLocalizedString(-5, 0), "");
}
