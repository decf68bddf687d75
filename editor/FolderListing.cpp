#include "editor/FolderListing.h"

#include "editor/FileFilters.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace quellor {

namespace {

bool IsHidden(const char* name)
{
    return name[0] == '.';
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Calls `visit` with every entry of a folder that is not hidden, and the folder's descriptor
// for looking at it. A folder that cannot be opened has no entries; reading stops quietly at the
// first failure, with what was read so far.
template <class Visit> void ForEachEntry(const std::string& folder, Visit visit)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return;
    const int fd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsHidden(entry->d_name))
            visit(fd, *entry);
    }
}

// One look at an entry, following links: a broken link or a loop of links fails.
bool StatAt(int fd, const char* name, struct stat& out)
{
    return fstatat(fd, name, &out, 0) == 0;
}

} // namespace

std::vector<FileRecord> ListFiles(const std::string& folder)
{
    std::vector<FileRecord> files;
    ForEachEntry(folder, [&](int fd, const dirent& entry) {
        // Folders, pipes, sockets and devices are no sound files; only what is or may be a link
        // to a file is looked at more closely.
        if (entry.d_type != DT_REG && entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
            return;
        struct stat st {};
        if (!StatAt(fd, entry.d_name, st) || !S_ISREG(st.st_mode))
            return;
        FileRecord record;
        record.name = entry.d_name;
        record.size = static_cast<std::uint64_t>(st.st_size);
        record.lastWrite = static_cast<std::int64_t>(st.st_mtim.tv_sec);
        record.lastWriteKnown = true;
        files.push_back(std::move(record));
    });
    return files;
}

std::vector<std::string> ListSubfolders(const std::string& folder)
{
    std::vector<std::string> names;
    ForEachEntry(folder, [&](int fd, const dirent& entry) {
        bool folderEntry = entry.d_type == DT_DIR;
        if (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) {
            struct stat st {};
            folderEntry = StatAt(fd, entry.d_name, st) && S_ISDIR(st.st_mode);
        }
        if (folderEntry)
            names.emplace_back(entry.d_name);
    });
    return names;
}

bool IsExistingFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::size_t> FilesMatching(const std::vector<FileRecord>& files,
                                       const std::vector<std::string>& patterns)
{
    std::vector<std::size_t> out;
    for (const std::string& pattern : patterns) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (MatchesPattern(files[i].name, pattern))
                out.push_back(i);
        }
    }
    return out;
}

std::string FolderPathOf(const std::vector<std::string>& names)
{
    std::string path = "/";
    for (const std::string& name : names)
        path += name + "/";
    return path;
}

std::vector<std::string> FolderNamesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (folder.empty() || folder.front() != '/')
        return names;
    std::size_t start = 1;
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        std::string name = folder.substr(start, end == std::string::npos ? end : end - start);
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(std::move(name));
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
}

} // namespace quellor
