// A file-system layer for crash tests: passes every call through, except the call numbered `at` (counting
// from 0 over every call of every save), which fails with an error, writes only part of its bytes, or
// ends the process on the spot as a power cut would; and a disk that is full or has no hard links.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "engine/file_system_calls.hpp"

namespace testing_support {

class FaultyFileSystem : public engine::FileSystemCalls {
public:
    enum class Fault { Fail, ShortWrite, Kill };
    FaultyFileSystem(int at, Fault fault, int error = EIO) : at_(at), fault_(fault), error_(error) {}

    int Unlink(const char* path) override { return Step() ? FileSystemCalls::Unlink(path) : -1; }
    int Open(const char* path, int flags, mode_t mode) override {
        return Step() ? FileSystemCalls::Open(path, flags, mode) : -1;
    }
    ssize_t Read(int fd, void* data, std::size_t size) override {
        return Step() ? FileSystemCalls::Read(fd, data, size) : -1;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        const bool pass = Step();
        if (!pass && fault_ == Fault::ShortWrite && size > 1)
            return FileSystemCalls::Write(fd, data, size / 2);
        return pass ? FileSystemCalls::Write(fd, data, size) : -1;
    }
    int Fsync(int fd) override { return Step() ? FileSystemCalls::Fsync(fd) : -1; }
    int Close(int fd) override {
        // A failed close still releases the descriptor, as the real call does.
        const bool pass = Step();
        const int result = FileSystemCalls::Close(fd);
        return pass ? result : -1;
    }
    int Rename(const char* from, const char* to) override {
        return Step() ? FileSystemCalls::Rename(from, to) : -1;
    }
    int Link(const char* from, const char* to) override {
        return Step() ? FileSystemCalls::Link(from, to) : -1;
    }

    /// Calls made so far.
    int calls() const { return calls_; }

private:
    // True when the call should go through.
    bool Step() {
        const int n = calls_++;
        if (n != at_)
            return true;
        if (fault_ == Fault::Kill)
            ::kill(::getpid(), SIGKILL);
        errno = error_;
        return false;
    }

    int at_;
    Fault fault_;
    int error_;
    std::atomic<int> calls_{0};
};

/// A disk that may be full (every write fails with ENOSPC) and may have no hard links (every link fails
/// with `linkError`, EPERM as on a file system without them); every other call goes through.
class ConstrainedFileSystem : public engine::FileSystemCalls {
public:
    explicit ConstrainedFileSystem(bool full, int linkError = 0) : full_(full), linkError_(linkError) {}

    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (!full_)
            return FileSystemCalls::Write(fd, data, size);
        errno = ENOSPC;
        return -1;
    }
    int Link(const char* from, const char* to) override {
        if (linkError_ == 0)
            return FileSystemCalls::Link(from, to);
        errno = linkError_;
        return -1;
    }

private:
    bool full_;
    int linkError_;
};

}  // namespace testing_support
