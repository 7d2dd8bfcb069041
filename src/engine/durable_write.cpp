// The durable write protocol: fresh temp file, write, fsync, rename, fsync of the folder.
#include "engine/durable_write.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

fs::path DurableWriteTempPath(const fs::path& target) {
    fs::path tmp = target;
    tmp += ".tmp";
    return tmp;
}

std::string WriteFileDurably(const fs::path& target, std::string_view bytes, FileSystemCalls& calls) {
    const fs::path tmp = DurableWriteTempPath(target);
    auto failure = [](const std::string& what, const fs::path& path, int error) {
        return what + " " + path.string() + ": " + std::strerror(error);
    };
    // A temp file left by a crash (or planted as a link) is removed, never followed: unlink acts on the
    // name itself, and the create below refuses anything that appears there in between.
    if (calls.Unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        // Not fatal here: the exclusive create below reports what is in the way.
    }
    const int fd = calls.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return failure("cannot create", tmp, errno);
    std::size_t written = 0;
    int error = 0;
    while (written < bytes.size()) {
        const ssize_t n = calls.Write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (error == 0 && calls.Fsync(fd) != 0)
        error = errno;
    if (calls.Close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        calls.Unlink(tmp.c_str());
        return failure("cannot write", tmp, error);
    }
    if (calls.Rename(tmp.c_str(), target.c_str()) != 0) {
        error = errno;
        calls.Unlink(tmp.c_str());
        return failure("cannot replace", target, error);
    }
    // The rename lasts only once the folder's entry is on disk too.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int dirFd = calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd < 0)
        return failure("cannot open the folder", folder, errno);
    error = calls.Fsync(dirFd) != 0 ? errno : 0;
    calls.Close(dirFd);
    // Some file systems cannot flush a folder; the rename itself has happened.
    if (error != 0 && error != EINVAL && error != ENOTSUP)
        return failure("cannot flush the folder", folder, error);
    return {};
}

}  // namespace engine
