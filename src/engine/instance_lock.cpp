// The data folder's lock: flock on a file of its own. In the browser the page holds the Web Lock
// "catnap-game" before the program starts, and a lock file would only be copied on to IndexedDB with
// the rest of the folder, so nothing is taken there.
#include "engine/instance_lock.hpp"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

std::unique_ptr<InstanceLock> InstanceLock::Take(const std::filesystem::path&, std::string&) {
    return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
}

InstanceLock::~InstanceLock() = default;

#else

std::unique_ptr<InstanceLock> InstanceLock::Take(const std::filesystem::path& folder, std::string& error) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / kInstanceLockFile;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (!held)
            return std::unique_ptr<InstanceLock>(new InstanceLock(-1));  // e.g. a file system without locks
        error = "Catnap is already running with the data folder " + folder.string() +
                "; close it first (two copies would overwrite each other's progress).";
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);  // lets go of the lock
}

#endif

}  // namespace engine
