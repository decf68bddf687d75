#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quellor {

// Reading and writing a file as one piece, for the command-line tools that back up and restore
// the settings.

// The outcome of ReadWholeFile. `error` is a reason for the user when `status` is not Read.
struct WholeFileRead {
    enum class Status { Read, NotAFile, Folder, TooLarge, Failed };
    Status status = Status::Failed;
    std::string bytes;
    std::string error;
};

// Reads a regular file, or standard input for "-", up to `limit` bytes. Anything else that a
// name can stand for (a folder, a device, a pipe, a socket) is refused before a byte is read,
// and reading stops one byte past the limit whatever size the file claims, so that a device
// that never ends cannot fill the memory.
WholeFileRead ReadWholeFile(const std::string& path, std::size_t limit);

// Writes `bytes` as the whole new contents of `path`. A regular file (or a new one) is replaced
// through a temporary file beside it that is flushed to the disk and renamed over it only when
// complete, so that `path` holds either its old contents or all of the new ones, never a part;
// a symbolic link is followed. Anything else that already exists there (a device, a pipe) is
// written to directly. On failure `error` says why and no new file is left behind.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

} // namespace quellor
