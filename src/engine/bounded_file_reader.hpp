// Reading a whole data file with a size limit. Everything the game reads from disk (preferences, level
// files, catalogues) comes through here, so that a FIFO, a device such as /dev/zero, a folder or a huge
// file at a data path is refused with a clear reason instead of hanging the start or eating memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/file_system_calls.hpp"

namespace engine {

/// The outcome of ReadBoundedFile.
struct BoundedFileRead {
    enum class Status {
        Read,        ///< `text` holds the whole file
        Missing,     ///< nothing at the path (a first start, not a fault)
        Refused,     ///< not a regular file, or over the limit; `error` says which
        Unreadable,  ///< there, but it could not be opened or read (no permission, a disk fault)
    };
    Status status = Status::Refused;
    std::string text;
    std::string error;  ///< the reason only, without the file name: "is a FIFO, not a regular file"

    bool ok() const { return status == Status::Read; }
};

/// Why `file` cannot be a data file of at most `maxBytes` (not there, not a regular file, too large),
/// or an empty string when it can. For readers that open the file themselves (sound decoders); the
/// check does not open the file, so a FIFO never blocks it.
std::string CheckDataFile(const std::filesystem::path& file, std::size_t maxBytes);

/// Reads `file` when it is a regular file (symbolic links are followed) of at most `maxBytes` bytes.
/// Never blocks on a FIFO and never reads more than `maxBytes` + 1 bytes. The opening and reading go
/// through `calls`, which tests replace to fail.
BoundedFileRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                FileSystemCalls& calls = FileSystemCalls::System());

}  // namespace engine
