#include "platform/common/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellor {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now; false when closing reports a failure of the writes before it.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

WholeFileRead ReadWholeFile(const std::string& path, std::size_t limit)
{
    WholeFileRead result;
    const auto fail = [&](WholeFileRead::Status status, std::string error) {
        result.status = status;
        result.error = std::move(error);
        result.bytes.clear();
        return result;
    };

    const bool standardInput = path == "-";
    // Without O_NONBLOCK, opening a named pipe would wait for a writer before the pipe could be
    // refused.
    Descriptor owned(
        standardInput ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    const int fd = standardInput ? STDIN_FILENO : owned.get();
    if (!standardInput) {
        if (fd < 0) {
            if (errno == ENXIO) // a socket
                return fail(WholeFileRead::Status::NotAFile, "it is not a regular file");
            return fail(WholeFileRead::Status::Failed, std::strerror(errno));
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return fail(WholeFileRead::Status::Failed, std::strerror(errno));
        if (S_ISDIR(st.st_mode))
            return fail(WholeFileRead::Status::Folder, "it is a folder");
        if (!S_ISREG(st.st_mode))
            return fail(WholeFileRead::Status::NotAFile, "it is not a regular file");
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }

    // The size a file reports is not trusted: reading stops one byte past the limit.
    char chunk[65536];
    while (result.bytes.size() <= limit) {
        const std::size_t wanted = std::min(sizeof chunk, limit + 1 - result.bytes.size());
        const ssize_t n = ::read(fd, chunk, wanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(WholeFileRead::Status::Failed, std::strerror(errno));
        if (n == 0)
            break;
        result.bytes.append(chunk, static_cast<std::size_t>(n));
    }
    if (result.bytes.size() > limit)
        return fail(WholeFileRead::Status::TooLarge,
                    "it is larger than " + std::to_string(limit) + " bytes");
    result.status = WholeFileRead::Status::Read;
    return result;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error)
{
    const auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };

    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail("it is a folder");
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced, only written to.
        Descriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (fd.get() < 0)
            return fail(std::strerror(errno));
        if (!WriteAll(fd.get(), bytes) || !fd.close())
            return fail(std::strerror(errno));
        return true;
    }

    // The temporary file goes beside the file it replaces, so that the rename stays within one
    // file system; through a symbolic link, beside the file that the link names.
    std::string target = path;
    if (exists) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            target = resolved;
    }
    std::string temporary = target + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return fail(std::strerror(errno));
    const auto failAndRemove = [&](int code) {
        ::unlink(temporary.c_str());
        return fail(std::strerror(code));
    };
    // The new contents keep the permissions of the file they replace; a new file gets the
    // usual ones, which mkostemp's private mode would not give.
    if (::fchmod(fd.get(), exists ? (st.st_mode & 07777) : NewFileMode()) != 0 ||
        !WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close())
        return failAndRemove(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return failAndRemove(errno);

    // The rename itself is on the disk once the folder is.
    const std::string::size_type slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get()); // the new contents are complete either way
    return true;
}

} // namespace quellor
