// Where the player's files live on this machine: $XDG_DATA_HOME/catnap, else ~/.local/share/catnap;
// in the browser, the folder the page keeps in IndexedDB. The preference file and the analytics log are
// kept there; --data-dir overrides it.
#pragma once

#include <filesystem>
#include <optional>

namespace app {

/// The data directory for the given environment values (null when unset); none when neither is
/// usable. A relative XDG_DATA_HOME is ignored, as the XDG rules say.
std::optional<std::filesystem::path> DataDirectoryFor(const char* xdgDataHome, const char* home);

/// The browser's data folder; the page mounts it on IndexedDB before the game starts.
inline constexpr const char* kBrowserDataDirectory = "/data";

/// The data directory from this process's environment (in the browser: kBrowserDataDirectory).
std::optional<std::filesystem::path> DefaultDataDirectory();

}  // namespace app
