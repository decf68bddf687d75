/*
 * Makes and checks this user's private folder, trying the runtime folder first and a UID-named
 * folder under the fallback parent second.
 */
#include "platform/common/RuntimeFolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quellor {

std::string EnsurePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    // lstat, not stat: a symbolic link at the path fails S_ISDIR and is refused.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    // An existing folder that group or others may enter is narrowed to 0700.
    if ((st.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return {};
    return path;
}

std::string ChooseRuntimeFolder(const char* xdgRuntimeDir, const std::string& fallbackParent)
{
    if (xdgRuntimeDir && xdgRuntimeDir[0] == '/') {
        const std::string folder = EnsurePrivateFolder(std::string(xdgRuntimeDir) + "/quellor");
        if (!folder.empty())
            return folder;
    }
    return EnsurePrivateFolder(fallbackParent + "/quellor-" + std::to_string(::getuid()));
}

} // namespace quellor
