// The few system calls a durable file write (and reading a data file, and keeping a copy of a damaged
// one) makes, behind one replaceable object. The game uses the
// real calls; the crash tests put a layer in between that fails or stops the process at a chosen step,
// so every step of a save can be proved safe to lose.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace engine {

class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;
    virtual int Unlink(const char* path);
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* data, std::size_t size);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Link(const char* from, const char* to);

    /// The operating system's calls, unchanged.
    static FileSystemCalls& System();
};

}  // namespace engine
