#pragma once

#include <string>

namespace quellor {

// Makes `path` a folder that only this user can enter: created with mode 0700 when missing,
// refused (empty result) when it is a symbolic link or belongs to someone else.
std::string EnsurePrivateFolder(const std::string& path);

// The private folder for the files of the running program: "quellor" in the user's runtime
// folder `xdgRuntimeDir`. When that cannot hold it (unset, relative, missing, not a folder, not
// this user's), "quellor-UID" in `fallbackParent` instead, as the XDG rules ask of a program
// without a usable runtime folder, so that the single-instance check stays on. Empty when
// neither can be made private.
std::string ChooseRuntimeFolder(const char* xdgRuntimeDir,
                                const std::string& fallbackParent = "/tmp");

} // namespace quellor
