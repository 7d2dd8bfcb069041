// Atomic file replacement with POSIX calls: temp file, fsync, rename, fsync of the folder.
#include "engine/atomic_file_writer.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "engine/file_kind.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Follows a chain of links to the file they name (relative targets are taken from the link's folder),
// so the link itself survives the rename. A loop is cut after a few steps.
fs::path ResolveLinks(fs::path file) {
    std::error_code ec;
    for (int step = 0; step < 32 && fs::is_symlink(fs::symlink_status(file, ec)); ++step) {
        const fs::path target = fs::read_symlink(file, ec);
        if (ec)
            break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

std::string Failure(const fs::path& file, const char* what, int error) {
    return file.string() + ": " + what + ": " + std::strerror(error);
}

// 0 when every byte is written, else the error.
int WriteAll(FileSystemCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = calls.Write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;  // no progress: retrying would spin for ever
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

std::string WriteFileAtomically(const fs::path& requested, std::string_view bytes, FileSystemCalls& calls) {
    const fs::path file = ResolveLinks(requested);
    // A rename would put a plain file in place of a FIFO, a device (/dev/null, for a root user) or a
    // link it could not follow.
    if (const char* kind = NonRegularFileAt(file))
        return file.string() + ": is " + kind + ", not a regular file; not replaced";
    fs::path temp = file;
    temp += ".tmp";
    // unlink() removes a leftover temp file, or a link planted there, without following it.
    if (calls.Unlink(temp.c_str()) != 0 && errno != ENOENT)
        return Failure(temp, "a leftover temporary file cannot be removed", errno);
    const int fd = calls.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return Failure(temp, "cannot be created", errno);
    int error = WriteAll(calls, fd, bytes);
    if (error == 0 && calls.Fsync(fd) != 0)
        error = errno;
    if (calls.Close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        calls.Unlink(temp.c_str());
        return Failure(temp, "cannot be written", error);
    }
    if (calls.Rename(temp.c_str(), file.c_str()) != 0) {
        error = errno;
        calls.Unlink(temp.c_str());
        return Failure(file, "cannot be replaced", error);
    }
    // The rename is only durable once the folder's entry is on disk. Some file systems refuse to sync
    // a folder; the file itself is already safe then, so that is not a failure.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int dir = calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        calls.Fsync(dir);
        calls.Close(dir);
    }
    return {};
}

}  // namespace engine
