#pragma once

#include "platform/api/Shell.h"

namespace quellor {

// The shell on files: shortcuts are XDG autostart entries in a folder. The Linux device uses
// the user's autostart folder, the simulated one a folder of its own.
class FileShell final : public IShell {
public:
    explicit FileShell(std::string startupFolder) : m_startupFolder(std::move(startupFolder)) {}

    std::string executablePath() override;
    std::string startupFolder() override { return m_startupFolder; }
    bool deleteFile(const std::string& path) override;
    bool createShortcut(const std::string& shortcutPath, const std::string& program,
                        const std::vector<std::string>& arguments) override;

private:
    std::string m_startupFolder;
};

} // namespace quellor
