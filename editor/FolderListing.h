#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quellor {

// One file of a folder as the sound file picker lists it.
struct FileRecord {
    std::string name;           // the name as the file system has it (bytes, not always UTF-8)
    std::uint64_t size = 0;     // bytes
    std::int64_t lastWrite = 0; // seconds since 1970-01-01 00:00:00 UTC
    bool lastWriteKnown = false;
};

// What the picker sees of folders. Paths end with "/" ("/" for the root); a name starting with
// "." is hidden and never shows. A folder that cannot be read has nothing in it; entries that
// vanish or cannot be looked at while the folder is read are left out. Symbolic links count as
// what they point to, and a link that points nowhere, or round in a loop, is left out.

// The files of a folder (regular files only, not hidden), in the order the file system gives
// them.
std::vector<FileRecord> ListFiles(const std::string& folder);

// The names of the folders in a folder (not hidden), in the order the file system gives them.
std::vector<std::string> ListSubfolders(const std::string& folder);

// Whether a path names a regular file now.
bool IsExistingFile(const std::string& path);

// The files that a filter lists, as indices into `files`: for each pattern in order, every file
// that matches it in found order. A file that matches two patterns is listed twice.
std::vector<std::size_t> FilesMatching(const std::vector<FileRecord>& files,
                                       const std::vector<std::string>& patterns);

// The path of a folder below the root from the names of the folders on the way down: {} gives
// "/", {"home", "me"} gives "/home/me/".
std::string FolderPathOf(const std::vector<std::string>& names);

// The names of the folders from the root down to `folder` ("/home/me/Music" gives home, me,
// Music). Empty for the root and for a path that is not absolute.
std::vector<std::string> FolderNamesOf(const std::string& folder);

} // namespace quellor
