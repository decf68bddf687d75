#pragma once

#include "platform/api/Shell.h"

namespace quellor {

// The shell on files: shortcuts are XDG autostart entries in a folder. The Linux device uses
// the user's autostart and music folders, the simulated one folders of its own.
class FileShell final : public IShell {
public:
    FileShell(std::string startupFolder, std::string musicFolder)
        : m_startupFolder(std::move(startupFolder)), m_musicFolder(std::move(musicFolder))
    {}

    std::string executablePath() override;
    std::string startupFolder() override { return m_startupFolder; }
    std::string musicFolder() override { return m_musicFolder; }
    void setMusicFolder(std::string folder) { m_musicFolder = std::move(folder); }
    bool deleteFile(const std::string& path) override;
    bool createShortcut(const std::string& shortcutPath, const std::string& program,
                        const std::vector<std::string>& arguments) override;

private:
    std::string m_startupFolder;
    std::string m_musicFolder;
};

} // namespace quellor
