// What stands at a data path when it is not a regular file, in words for a message ("a FIFO"), shared
// by the readers, the atomic writer and the analytics log so that each refusal reads the same.
#pragma once

#include <filesystem>

namespace engine {

/// The kind of a file that is not a regular one, from its st_mode: "a folder", "a FIFO", "a character
/// device", "a block device", "a socket", "a link", else "not a plain file".
const char* NonRegularFileKind(unsigned mode);

/// The same for what stands at `file` itself (a link is not followed); null when it is a regular file
/// or nothing is there.
const char* NonRegularFileAt(const std::filesystem::path& file);

}  // namespace engine
