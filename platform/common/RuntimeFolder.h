#pragma once

#include <string>

namespace quellor {

// Makes `path` a folder that only this user can enter: created with mode 0700 when missing,
// refused (empty result) when it is a symbolic link or belongs to someone else.
std::string EnsurePrivateFolder(const std::string& path);

} // namespace quellor
