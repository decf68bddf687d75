#pragma once

#include <string>
#include <vector>

namespace quellor {

// The desktop shell: where the program is, the folder of programs started at every start of the
// session, and the user's folder of music.
class IShell {
public:
    virtual ~IShell() = default;

    // Full path of the running executable.
    virtual std::string executablePath() = 0;
    // The folder whose entries the session starts when it begins.
    virtual std::string startupFolder() = 0;
    // The folder where the user keeps sounds, where the sound file picker opens. It need not
    // exist.
    virtual std::string musicFolder() = 0;
    virtual bool deleteFile(const std::string& path) = 0;
    // Writes a shortcut file at `shortcutPath` that starts `program` with `arguments`.
    virtual bool createShortcut(const std::string& shortcutPath, const std::string& program,
                                const std::vector<std::string>& arguments) = 0;
};

} // namespace quellor
