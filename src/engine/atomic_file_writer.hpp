// Replacing a file so that a crash, a kill or a full disk at any moment leaves either the old file or
// the new one whole, never a part of either. Every writer of a file the game reads (the preference
// store, the level builder, the sound synthesiser) goes through here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/file_system_calls.hpp"

namespace engine {

/// Writes `bytes` as the new content of `file`: into "<file>.tmp" (a leftover one is removed first, and
/// the new one is created with O_EXCL | O_NOFOLLOW, so a planted link is never followed), flushed to
/// disk, renamed over `file`, and the folder flushed too. When `file` is a symbolic link the file it
/// points to is replaced and the link is kept. Anything at `file` (or where its links lead) that is not a
/// regular file, such as a FIFO, a device or a folder, is refused and left as it is. Returns an empty string
/// on success, otherwise what went wrong, naming the file; `file` is then untouched. The system calls go
/// through `calls`, which the crash tests replace to fail or kill the process at any step.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                FileSystemCalls& calls = FileSystemCalls::System());

}  // namespace engine
