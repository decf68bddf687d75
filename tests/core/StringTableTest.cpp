#include "resources/format/StringTable.h"
#include "base/Unicode.h"
#include "core/Localization.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/wait.h>

using namespace quellor;

namespace {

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
    // Every id the windows use, from the first to the last.
    for (const int id :
         {134, 136, 138, 140, 141, 145, 146, 147, 148, 153, 154, 155, 156, 157, 158, 159, 160, 161,
          162, 163, 164, 165, 166, 168, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181,
          182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 197, 198, 250, 251})
        EXPECT_TRUE(english.count(id)) << id;
    EXPECT_EQ(english.size(), 54u);

    std::set<int> all;
    for (const StringTableEntry& e : StringTableEntries())
        all.insert(e.id);
    for (const LanguageChoice& language : kLanguageChoices) {
        for (const int id : english) {
            const std::string text = LoadLocalizedString(id, language.offset);
            EXPECT_FALSE(text.empty()) << language.name << " misses " << id;
            EXPECT_TRUE(IsValidUtf8(text)) << language.name << " " << id;
            EXPECT_EQ(Skeleton(text), Skeleton(LoadLocalizedString(id, 0)))
                << language.name << " " << id << ": " << text;
            all.erase(id + language.offset);
        }
    }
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
        {195, 0,
         "You have not selected any file. No sound will be played during the alarm.\n"
         "Continue? "},
        {134, 0, "Couldn't initialize the Windows Media Player!"},
        {193, 0, "Next alarm: %s"},
        {153, 1000, "Ja"},
        {154, 1000, "Nein"},
        {153, 2000, "Oui"},
        {154, 2000, "Non"},
        {153, 3000, "Si"},
        {154, 3000, "No"},
        {153, 4000, "Si"},
        {154, 4000, "No"},
        {153, 5000, "Evet"},
        {193, 1000, "Nächster Alarm: %s"},
        {194, 1000, "Kein aktiver Alarm."},
        {193, 2000, "Alarme prochaine: %s"},
        {194, 2000, "Aucune alarme active."},
        {193, 3000, "Alarma siguiente: %s"},
        {194, 3000, "Ninguna alarma activa."},
        {193, 4000, "Allarme seguente: %s"},
        {194, 4000, "Nessun allarme attivo."},
        {193, 5000, "Sonraki Uyari: %s"},
        {194, 5000, "Tanimli Uyari Yok."},
        // The main window's buttons in German.
        {158, 1000, "Hinzufügen"},
        {164, 1000, "Bearbeiten"},
        {197, 1000, "Testen"},
        {159, 1000, "Entfernen"},
        {165, 1000, "Optionen"},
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
            EXPECT_EQ(LoadLocalizedString(181 + i, offset), days[i]) << offset << " " << i;
    }
}

TEST(StringTableTest, MissingTextIsEmptyWithoutFallBack)
{
    EXPECT_EQ(LoadLocalizedString(135, 0), "");    // a gap between ids
    EXPECT_EQ(LoadLocalizedString(196, 1000), ""); // a gap in another block
    EXPECT_EQ(LoadLocalizedString(158, 6000), ""); // no such language
    EXPECT_EQ(LoadLocalizedString(158, 1234), ""); // not an offset: no English text either
    EXPECT_EQ(LoadLocalizedString(-5, 0), "");
}

// The build refuses a damaged table instead of compiling a block with holes.
TEST(StringTableTest, GeneratorRefusesDamagedTables)
{
    const std::string good = "STRINGTABLE english 0\nBEGIN\n 1 \"One\"\n 2 \"Two\"\nEND\n";
    const std::pair<const char*, std::string> cases[] = {
        {"complete", good + "STRINGTABLE deutsch 1000\nBEGIN\n 1 \"Eins\"\n 2 \"Zwei\"\nEND\n"},
        {"missing id", good + "STRINGTABLE deutsch 1000\nBEGIN\n 1 \"Eins\"\nEND\n"},
        {"extra id", good + "STRINGTABLE deutsch 1000\nBEGIN\n 1 \"a\"\n 2 \"b\"\n 3 \"c\"\nEND\n"},
        {"id twice", good + "STRINGTABLE deutsch 1000\nBEGIN\n 1 \"a\"\n 1 \"b\"\n 2 \"c\"\nEND\n"},
        {"offset twice", good + "STRINGTABLE other 0\nBEGIN\n 1 \"a\"\n 2 \"b\"\nEND\n"},
        {"no END", good + "STRINGTABLE deutsch 1000\nBEGIN\n 1 \"a\"\n 2 \"b\"\n"},
        {"bad escape", "STRINGTABLE english 0\nBEGIN\n 1 \"a\\q\"\nEND\n"},
        {"bare quote", "STRINGTABLE english 0\nBEGIN\n 1 \"a\"b\"\nEND\n"},
        {"id with offset", "STRINGTABLE english 0\nBEGIN\n 1001 \"a\"\nEND\n"},
        {"not UTF-8", "STRINGTABLE english 0\nBEGIN\n 1 \"\xC3\x28\"\nEND\n"},
    };
    test::TempDir dir;
    for (const auto& [name, script] : cases) {
        std::ofstream(dir.file("in.rc"), std::ios::binary) << script;
        const std::string command = std::string(QUELLOR_PYTHON) + " " + QUELLOR_STRING_GENERATOR +
                                    " " + dir.file("in.rc") + " " + dir.file("out.cpp") +
                                    " 2>/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << name;
        EXPECT_EQ(WEXITSTATUS(status) == 0, std::string(name) == "complete") << name;
    }
}
