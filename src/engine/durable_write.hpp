// Writing a whole file so that a crash or power cut at any moment leaves either its old or its new
// bytes, never a mix: the bytes go to a temporary file beside it (made fresh, never through a link),
// are flushed to disk, the temporary file is renamed over the target and the folder is flushed so the
// rename itself lasts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/file_system_calls.hpp"

namespace engine {

/// The temporary file a durable write of `target` uses.
std::filesystem::path DurableWriteTempPath(const std::filesystem::path& target);

/// Writes `bytes` to `target`. Returns an empty string on success, else what failed (the target is then
/// untouched and the temporary file removed).
std::string WriteFileDurably(const std::filesystem::path& target, std::string_view bytes,
                             FileSystemCalls& calls = FileSystemCalls::System());

}  // namespace engine
