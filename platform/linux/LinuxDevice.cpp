#include "platform/linux/LinuxDevice.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace quellor {

std::string LinuxDevice::dataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative path.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/quellor";
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && home[0] == '/') {
        base = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        base = pw->pw_dir;
    } else {
        base = "/tmp";
    }
    return base + "/.local/share/quellor";
}

LinuxDevice::LinuxDevice()
    : m_registryPath(dataFolder() + "/registry.db"), m_registry(m_registryPath)
{}

std::string LinuxDevice::description() const
{
    return "this computer (settings in " + m_registryPath + ")";
}

} // namespace quellor
