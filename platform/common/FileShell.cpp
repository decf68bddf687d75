/*
 * Implements the shell on plain files: the executable's path is read from the /proc/self/exe link,
 * and a shortcut is the text that AutostartEntry builds, written beside its target and renamed
 * over it.
 */
#include "platform/common/FileShell.h"

#include "platform/common/DesktopEntry.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace quellor {

std::string FileShell::executablePath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives the empty path, not an error.
    return ec ? std::string() : path.string();
}

bool FileShell::deleteFile(const std::string& path)
{
    std::error_code ec;
    // False both on an error and when nothing existed at the path.
    return std::filesystem::remove(path, ec);
}

bool FileShell::createShortcut(const std::string& shortcutPath, const std::string& program,
                               const std::vector<std::string>& arguments)
{
    std::error_code ec;
    // A folder that cannot be made is not reported here; the stream then fails to open, and the
    // flush below returns false.
    std::filesystem::create_directories(std::filesystem::path(shortcutPath).parent_path(), ec);
    // Written beside and renamed into place, so the session never reads half an entry.
    const std::string temp = shortcutPath + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << AutostartEntry("Quellor", "Sets up Quellor's alarms when the session starts",
                              program, arguments);
        if (!out.flush())
            return false;
    }
    return std::rename(temp.c_str(), shortcutPath.c_str()) == 0;
}

} // namespace quellor
