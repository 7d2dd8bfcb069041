// The preference file's own rules: a flat JSON object of 32-bit integers, parsed so that every value
// still valid is kept and each one dropped is named (one damaged entry, or a file cut short, never
// costs the player the rest); where the bytes behind a linked prefs.json live; and setting a damaged
// file aside or keeping a copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system_calls.hpp"

namespace engine {

struct PreferenceParse {
    std::map<std::string, std::int32_t> values;
    /// One line per dropped key: what is wrong with its value.
    std::vector<std::string> dropped;
    /// What is wrong with the document as a whole (not JSON, not an object); empty when it reads as an
    /// object. The members that were whole before a fault in the JSON are still in `values`.
    std::string fault;

    bool damaged() const { return !fault.empty() || !dropped.empty(); }
};

/// Parses the text of a preference file. Never throws.
PreferenceParse ParsePreferences(std::string_view text);

/// The text a preference file holds for `values`, as the store saves it.
std::string FormatPreferences(const std::map<std::string, std::int32_t>& values);

/// Anything bigger than this is not a preference file. A record is about 30 bytes and one is kept per
/// level won, so this is far beyond any real progress; the store never saves more than it reads back.
inline constexpr std::size_t kMaxPreferenceFileBytes = 4 * 1024 * 1024;

/// Where the bytes behind `path` live: its final target when `path` is a link to a regular file (or to
/// a file not made yet in an existing folder), otherwise `path` itself (a save then replaces the link,
/// never a device or folder it points at).
std::filesystem::path ResolvePreferenceTarget(const std::filesystem::path& path);

/// Moves `path` aside to `path.damaged-<time>[-n]`, a name no earlier copy has; returns the new name,
/// or empty with the reason in `error`.
std::filesystem::path SetAside(const std::filesystem::path& path, std::string& error);

/// Keeps a copy of `path` under the same kind of name as SetAside, as a hard link: it takes no room on
/// the disk and leaves `path` in place. Returns the copy's name, or empty with the reason in `error`
/// (on a file system without hard links, such as the browser's).
std::filesystem::path LinkAside(const std::filesystem::path& path, FileSystemCalls& calls,
                                std::string& error);

}  // namespace engine
