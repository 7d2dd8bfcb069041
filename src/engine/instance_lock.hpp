// One running copy of the game per data folder. Each copy keeps its whole progress in memory and writes
// it all at every save, so a second copy on the same folder would undo the first one's progress when
// it saved (the browser holds a Web Lock for the same reason, web/page.js). The desktop program and the
// headless runner (catnap-sim --data-dir) take the same lock, so neither can run beside the other on one
// folder. Where files can be locked the lock is an flock on a file in the folder, let go by the system
// however the program ends; in the browser the page's lock stands for it and this one takes nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// The lock file's name in the data folder.
inline constexpr const char* kInstanceLockFile = "catnap.lock";

class InstanceLock {
public:
    /// Takes the folder (made first if missing). Null with `error` set when another copy holds it;
    /// where no lock can be taken at all (a read-only folder, say), an empty lock and no error: the
    /// game then runs as before, its saves reporting their own faults.
    static std::unique_ptr<InstanceLock> Take(const std::filesystem::path& folder, std::string& error);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    [[maybe_unused]] int fd_ = -1;  // the locked file's descriptor; none in the browser
};

}  // namespace engine
