// Bounded file reading on POSIX descriptors: the file is opened without blocking (a FIFO with no writer
// would otherwise stall open()), checked with fstat() on the open descriptor (so the check and the read
// see the same file), and read with a cap even if it grows meanwhile.
#include "engine/bounded_file_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/file_kind.hpp"

namespace engine {

namespace {

BoundedFileRead Refuse(std::string reason,
                       BoundedFileRead::Status status = BoundedFileRead::Status::Refused) {
    BoundedFileRead r;
    r.status = status;
    r.error = std::move(reason);
    return r;
}

// A fault of the system, not of the file: what is in it may be fine.
BoundedFileRead Unreadable(const char* what, int error) {
    return Refuse(std::string(what) + ": " + std::strerror(error), BoundedFileRead::Status::Unreadable);
}

/// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string TooLarge(long long size, std::size_t maxBytes) {
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
           " bytes allowed";
}

}  // namespace

std::string CheckDataFile(const std::filesystem::path& file, std::size_t maxBytes) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::string("cannot be opened: ") + std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return std::string("is ") + NonRegularFileKind(info.st_mode) + ", not a regular file";
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return TooLarge(info.st_size, maxBytes);
    return {};
}

BoundedFileRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                FileSystemCalls& calls) {
    Descriptor in{calls.Open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0)};
    if (in.fd < 0) {
        if (errno == ENOENT)
            return Refuse(std::string("cannot be opened: ") + std::strerror(ENOENT),
                          BoundedFileRead::Status::Missing);
        // A loop of links is the path's own fault, as a folder there would be.
        if (errno == ELOOP)
            return Refuse(std::string("cannot be opened: ") + std::strerror(ELOOP));
        return Unreadable("cannot be opened", errno);
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0)
        return Unreadable("cannot be examined", errno);
    if (!S_ISREG(info.st_mode))
        return Refuse(std::string("is ") + NonRegularFileKind(info.st_mode) + ", not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return Refuse(TooLarge(info.st_size, maxBytes));
    // Reads of a regular file do not block; clearing the flag keeps it that way on every system.
    ::fcntl(in.fd, F_SETFL, ::fcntl(in.fd, F_GETFL) & ~O_NONBLOCK);

    BoundedFileRead r;
    r.text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == r.text.size()) {
            // The file grew after fstat(); keep reading only up to the limit.
            if (r.text.size() > maxBytes)
                return Refuse("grew beyond the " + std::to_string(maxBytes) +
                              " bytes allowed while being read");
            r.text.resize(std::min(maxBytes + 1, r.text.size() * 2 + 4096));
        }
        const ssize_t n = calls.Read(in.fd, r.text.data() + got, r.text.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Unreadable("cannot be read", errno);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes)
        return Refuse("grew beyond the " + std::to_string(maxBytes) + " bytes allowed while being read");
    r.text.resize(got);
    r.status = BoundedFileRead::Status::Read;
    return r;
}

}  // namespace engine
