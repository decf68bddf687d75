// Reading folders as the sound file picker does, on a fixture tree with hidden entries, empty
// folders, mixed-case names, links that work, point nowhere or round in a loop, a pipe, a name
// that is not UTF-8 and a folder of 10,000 files.

#include "editor/FolderListing.h"
#include "editor/FileFilters.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace quellor;
namespace fs = std::filesystem;

namespace {

// The constructor builds the whole tree in a fresh test::TempDir before each test; Path makes
// names relative to that folder.
class FolderListingTest : public ::testing::Test {
protected:
    FolderListingTest()
    {
        Write("wake.MP3", 10);
        Write("birds.wav", 2048);
        Write("notes.txt", 1);
        Write(".hidden.mp3", 1);
        Write("bad\xff.mp3", 3); // not UTF-8
        fs::create_directory(Path("Sub"));
        fs::create_directory(Path("Empty"));
        fs::create_directory(Path(".secret"));
        Write("Sub/deep.mp3", 1);
        fs::create_symlink("wake.MP3", Path("alias.mp3"));
        fs::create_symlink("missing.mp3", Path("broken.mp3"));
        // A link that names itself never resolves to a file: following it fails with too many
        // levels of links.
        fs::create_symlink("loop.mp3", Path("loop.mp3"));
        fs::create_directory_symlink("Sub", Path("SubLink"));
        fs::create_directory_symlink(".", Path("Self")); // a folder that contains itself
        // A pipe with a sound extension checks that only regular files are taken, not any name
        // that merely matches.
        mkfifo(Path("pipe.mp3").c_str(), 0600);
        // Gives birds.wav a write time of exactly 1,700,000,000 seconds after the epoch, so the
        // listing can be checked to the second.
        fs::last_write_time(Path("birds.wav"),
                            std::chrono::file_clock::from_sys(
                                std::chrono::sys_seconds(std::chrono::seconds(1'700'000'000))));
    }

    std::string Path(const std::string& name) const { return dir.file(name); }
    std::string Folder() const { return dir.path() + "/"; }
    void Write(const std::string& name, std::size_t size)
    {
        // The temporary stream closes at the end of the statement, so the file holds its full size
        // before the next step.
        std::ofstream(Path(name)) << std::string(size, 'x');
    }

    static std::vector<std::string> Sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Names(const std::vector<FileRecord>& files)
    {
        std::vector<std::string> names;
        for (const FileRecord& f : files)
            names.push_back(f.name);
        return Sorted(names);
    }

    test::TempDir dir;
};

// Per the expectation, alias.mp3 counts because it leads to a regular file. The hidden file, the
// folders, the broken and looping links and the pipe are all left out.
TEST_F(FolderListingTest, FilesAreRegularFilesThatAreNotHidden)
{
    std::vector<FileRecord> files = ListFiles(Folder());
    EXPECT_EQ(Names(files), (std::vector<std::string>{"alias.mp3", "bad\xff.mp3", "birds.wav",
                                                      "notes.txt", "wake.MP3"}));
    auto birds = std::find_if(files.begin(), files.end(),
                              [](const FileRecord& f) { return f.name == "birds.wav"; });
    ASSERT_NE(birds, files.end());
    EXPECT_EQ(birds->size, 2048u);
    EXPECT_TRUE(birds->lastWriteKnown);
    EXPECT_EQ(birds->lastWrite, 1'700'000'000);
}

// Links to folders count as folders here, while .secret is left out as hidden.
TEST_F(FolderListingTest, SubfoldersAreFoldersAndLinksToFoldersThatAreNotHidden)
{
    EXPECT_EQ(Sorted(ListSubfolders(Folder())),
              (std::vector<std::string>{"Empty", "Self", "Sub", "SubLink"}));
    EXPECT_TRUE(ListSubfolders(Folder() + "Empty/").empty());
    // A folder that holds itself can be opened as deep as anyone likes, one level at a time.
    EXPECT_EQ(Sorted(ListSubfolders(Folder() + "Self/Self/Self/")),
              Sorted(ListSubfolders(Folder())));
}

TEST_F(FolderListingTest, WhatCannotBeReadIsEmpty)
{
    // A missing folder, a file, a dangling or looping link, an overlong name and an overlong
    // absolute path all give empty lists rather than an error.
    for (const std::string& folder :
         {Folder() + "missing/", Folder() + "birds.wav/", Folder() + "broken.mp3/",
          Folder() + "loop.mp3/", std::string(4000, 'x'), "/" + std::string(4000, 'y') + "/"}) {
        EXPECT_TRUE(ListFiles(folder).empty()) << folder.substr(0, 80);
        EXPECT_TRUE(ListSubfolders(folder).empty()) << folder.substr(0, 80);
    }
    // Root ignores permission bits and could still read the locked folder, so this part runs only
    // for other users. Access is given back afterwards so that the folder and its file can be
    // removed again.
    if (geteuid() != 0) {
        fs::create_directory(Path("Locked"));
        Write("Locked/inside.mp3", 1);
        chmod(Path("Locked").c_str(), 0);
        EXPECT_TRUE(ListFiles(Folder() + "Locked/").empty());
        chmod(Path("Locked").c_str(), 0700);
    }
}

TEST_F(FolderListingTest, FiltersMatchIgnoringCaseOncePerPattern)
{
    std::vector<FileRecord> files = ListFiles(Folder());
    auto matching = [&](std::vector<std::string> patterns) {
        std::vector<std::string> names;
        for (std::size_t i : FilesMatching(files, patterns))
            names.push_back(files[i].name);
        return names;
    };
    EXPECT_EQ(Sorted(matching({"*.mp3"})),
              (std::vector<std::string>{"alias.mp3", "bad\xff.mp3", "wake.MP3"}));
    // FilesMatching gives indices into files grouped by pattern in the order given, which is why
    // this list needs no sorting.
    EXPECT_EQ(matching({"*.wav", "*.txt"}), (std::vector<std::string>{"birds.wav", "notes.txt"}));
    // A file that two patterns match is listed twice, once for each.
    EXPECT_EQ(matching({"*.wav", "bi*"}), (std::vector<std::string>{"birds.wav", "birds.wav"}));
    EXPECT_EQ(matching({"*.*"}).size(), files.size());
    EXPECT_TRUE(matching({}).empty());
}

TEST_F(FolderListingTest, AFileThatVanishesIsNoLongerAFile)
{
    // IsExistingFile follows links: alias.mp3 counts while its target exists and stops counting
    // once the target is gone. A folder or a pipe never counts.
    EXPECT_TRUE(IsExistingFile(Path("wake.MP3")));
    EXPECT_TRUE(IsExistingFile(Path("alias.mp3")));
    fs::remove(Path("wake.MP3"));
    EXPECT_FALSE(IsExistingFile(Path("wake.MP3")));
    EXPECT_FALSE(IsExistingFile(Path("alias.mp3")));
    EXPECT_FALSE(IsExistingFile(Path("Sub")));
    EXPECT_FALSE(IsExistingFile(Path("pipe.mp3")));
}

TEST_F(FolderListingTest, ATenThousandFileFolderIsListedWhole)
{
    fs::create_directory(Path("Many"));
    for (int i = 0; i < 10000; ++i)
        std::ofstream(Path("Many/sound-" + std::to_string(i) + ".mp3"));
    EXPECT_EQ(ListFiles(Folder() + "Many/").size(), 10000u);
}

TEST(FolderPathTest, PathsFromNamesAndBack)
{
    // FolderPathOf puts a slash before each name and one at the end, so an empty list gives the
    // root.
    EXPECT_EQ(FolderPathOf({}), "/");
    EXPECT_EQ(FolderPathOf({"home", "me", "Music"}), "/home/me/Music/");
    struct Case {
        const char* folder;
        std::vector<std::string> names;
    };
    // FolderNamesOf gives nothing for relative or empty paths and skips empty and '.' parts. A
    // '..' drops the name before it, and at the root it changes nothing.
    const Case cases[] = {
        {"/", {}},
        {"", {}},
        {"relative/path", {}},
        {"/home/me/Music", {"home", "me", "Music"}},
        {"//home///me/./Music/", {"home", "me", "Music"}},
        {"/home/me/../you", {"home", "you"}},
        {"/..", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderNamesOf(c.folder), c.names) << c.folder;
}

} // namespace
