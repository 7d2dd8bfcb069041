// Atomic file replacement with POSIX calls: temp file, fsync, rename, fsync of the folder.
#include "engine/atomic_file_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string WriteFileAtomically(const fs::path& requested, std::string_view bytes) {
    const fs::path file = ResolveLinks(requested);
    fs::path temp = file;
    temp += ".tmp";
    // unlink() removes a leftover temp file, or a link planted there, without following it.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return Failure(temp, "a leftover temporary file cannot be removed", errno);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return Failure(temp, "cannot be created", errno);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = !written ? writeError : errno;
        ::unlink(temp.c_str());
        return Failure(temp, "cannot be written", error);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Failure(file, "cannot be replaced", error);
    }
    // The rename is only durable once the folder's entry is on disk. Some file systems refuse to sync
    // a folder; the file itself is already safe then, so that is not a failure.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace engine
