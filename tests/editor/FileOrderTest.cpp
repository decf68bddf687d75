// The sound file picker's filters, size texts and sort order.

#include "editor/FileOrder.h"
#include "editor/FileFilters.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quellor;

// ParseFileFilters reads the text as description and pattern pairs split at '|'. It trims spaces
// around each piece and skips empty pieces, so ' || ' and runs of '|' count for nothing; a last
// description with no pattern gets an empty one.
TEST(FileFiltersTest, PairsOfDescriptionAndPatterns)
{
    struct Case {
        const char* text;
        std::vector<std::string> names, patterns;
    };
    const Case cases[] = {
        {"*", {"*"}, {""}}, // the picker's own default lists nothing
        {"", {}, {}},
        {"MP3 Files (*.mp3)|*.mp3", {"MP3 Files (*.mp3)"}, {"*.mp3"}},
        {" A | *.a, *.b || B |*.c| C ", {"A", "B", "C"}, {"*.a, *.b", "*.c", ""}},
        {"|||A|||*.a|||", {"A"}, {"*.a"}},
    };
    for (const Case& c : cases) {
        FileFilters filters = ParseFileFilters(c.text);
        EXPECT_EQ(filters.names, c.names) << c.text;
        EXPECT_EQ(filters.patterns, c.patterns) << c.text;
    }
}

// kSoundFileFilters holds six pairs: the first gathers all ten sound patterns and the last takes
// every file.
TEST(FileFiltersTest, TheEditorsFiltersListEverySoundFirstAndEverythingLast)
{
    FileFilters filters = ParseFileFilters(kSoundFileFilters);
    ASSERT_EQ(filters.size(), 6u);
    EXPECT_EQ(SplitPatterns(filters.patterns[0]),
              (std::vector<std::string>{"*.mp3", "*.wav", "*.wma", "*.wmv", "*.mid", "*.ogg",
                                        "*.oga", "*.opus", "*.flac", "*.m4a"}));
    EXPECT_EQ(filters.names[5], "All Files (*.*)");
    EXPECT_EQ(filters.patterns[5], "*.*");
    EXPECT_EQ(SplitPatterns(filters.patterns[2]), (std::vector<std::string>{"*.wmv", "*.wma"}));
}

// Matching is a whole-name glob with * for any run and ? for exactly one character, case ignored
// on both sides. '*.*' also takes a name with no dot, and an empty pattern takes nothing.
TEST(FileFiltersTest, PatternsIgnoreCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"wake.mp3", "*.mp3", true},
        {"WAKE.MP3", "*.mp3", true},
        {"Wake.Mp3", "*.MP3", true},
        {"wake.mp3.txt", "*.mp3", false},
        {"wake.mp", "*.mp3", false},
        {".mp3", "*.mp3", true},
        {"README", "*.*", true},
        {"a.b", "*.*", true},
        {"a.b", "*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"alarm-01.wav", "alarm*.wav", true},
        {"xalarm.wav", "alarm*", false},
        {"aXbXc", "*b*c", true},
        {"mississippi", "*sip*i", true},
        {"wake.mp3", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

// Up to 1024 the size stays in bytes; above that it is whole kilobytes rounded down, and above
// 1048576 whole megabytes. For example, 5000000 / 1048576 is about 4.77, shown as 4M.
TEST(FileOrderTest, SizeTexts)
{
    struct Case {
        std::uint64_t size;
        const char* text;
    };
    const Case cases[] =
        {
            {0, "0"},
            {1000, "1000"},
            {1024, "1024"},
            {1025, "1K"},
            {2048, "2K"},
            {1048576, "1024K"},
            {1048577, "1M"},
            {5000000, "4M"},
            {4294967296, "4096M"}, // past 32 bits: the whole size, not its low half
        };
    for (const Case& c : cases)
        EXPECT_EQ(SizeText(c.size), c.text) << c.size;
}

// For column n the code is n+1. Clicking the column already sorted ascending turns it descending,
// and any other state starts that column ascending, so (2, 1) gives -2 and (-3, 2) gives 3.
TEST(FileOrderTest, SortCodesCycleAndOrderTheFiles)
{
    EXPECT_EQ(NextSortCode(1, 0), -1);
    EXPECT_EQ(NextSortCode(-1, 0), 1);
    EXPECT_EQ(NextSortCode(1, 1), 2);
    EXPECT_EQ(NextSortCode(2, 1), -2);
    EXPECT_EQ(NextSortCode(-2, 0), 1);
    EXPECT_EQ(NextSortCode(-3, 2), 3);

    const std::vector<FileRecord> files = {
        {"b.mp3", 300, 1000, true},
        {"A.mp3", 5000000000, 3000, true}, // above 4 GiB
        {"c.wav", 100, 2000, true},
        {"a.MP3", 200, 0, false}, // no known time: oldest
    };
    struct Case {
        int code;
        std::vector<std::string> order;
    };
    // 'A.mp3' and 'a.MP3' sort as equal names, so both directions keep their input order with
    // A.mp3 first. Code 3 ranks the file with no known time as the oldest.
    const Case cases[] = {
        {1, {"A.mp3", "a.MP3", "b.mp3", "c.wav"}}, {-1, {"c.wav", "b.mp3", "A.mp3", "a.MP3"}},
        {2, {"c.wav", "a.MP3", "b.mp3", "A.mp3"}}, {-2, {"A.mp3", "b.mp3", "a.MP3", "c.wav"}},
        {3, {"a.MP3", "b.mp3", "c.wav", "A.mp3"}}, {-3, {"A.mp3", "c.wav", "b.mp3", "a.MP3"}},
    };
    for (const Case& c : cases) {
        std::vector<FileRecord> sorted = files;
        // stable_sort is needed for the equal names above to keep their input order under every
        // code.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
            return CompareFiles(a, b, c.code) < 0;
        });
        std::vector<std::string> names;
        for (const FileRecord& f : sorted)
            names.push_back(f.name);
        EXPECT_EQ(names, c.order) << c.code;
    }
}
