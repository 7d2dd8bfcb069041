// The real system calls.
#include "engine/file_system_calls.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

// Forwards the calls straight to the operating system, results and errno included, so callers such
// as WriteFileDurably deal with interrupted and short writes themselves.
int FileSystemCalls::Unlink(const char* path) {
    return ::unlink(path);
}
int FileSystemCalls::Open(const char* path, int flags, mode_t mode) {
    // The mode counts only when the flags create a file, and the process umask still cuts it down.
    return ::open(path, flags, mode);
}
ssize_t FileSystemCalls::Read(int fd, void* data, std::size_t size) {
    return ::read(fd, data, size);
}
ssize_t FileSystemCalls::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int FileSystemCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int FileSystemCalls::Close(int fd) {
    return ::close(fd);
}
int FileSystemCalls::Rename(const char* from, const char* to) {
    return std::rename(from, to);
}
int FileSystemCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}

FileSystemCalls& FileSystemCalls::System() {
    // Built on the first call and shared by every caller after that.
    static FileSystemCalls calls;
    return calls;
}

}  // namespace engine
