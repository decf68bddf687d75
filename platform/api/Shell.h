#pragma once

#include <string>
#include <vector>

namespace quellor {

// The desktop shell: where the program is, and the folder of programs started at every start
// of the session.
class IShell {
public:
    virtual ~IShell() = default;

    // Full path of the running executable.
    virtual std::string executablePath() = 0;
    // The folder whose entries the session starts when it begins.
    virtual std::string startupFolder() = 0;
    virtual bool deleteFile(const std::string& path) = 0;
    // Writes a shortcut file at `shortcutPath` that starts `program` with `arguments`.
    virtual bool createShortcut(const std::string& shortcutPath, const std::string& program,
                                const std::vector<std::string>& arguments) = 0;
};

} // namespace quellor
