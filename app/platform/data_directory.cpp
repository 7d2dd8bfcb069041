// The XDG data directory rule, kept apart from the environment so it can be tested.
#include "app/platform/data_directory.hpp"

#include <cstdlib>

namespace app {

std::optional<std::filesystem::path> DataDirectoryFor(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome) {
        std::filesystem::path base(xdgDataHome);
        if (base.is_absolute())
            return base / "catnap";
    }
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "catnap";
    return std::nullopt;
}

std::optional<std::filesystem::path> DefaultDataDirectory() {
#ifdef __EMSCRIPTEN__
    return std::filesystem::path(kBrowserDataDirectory);
#else
    return DataDirectoryFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
#endif
}

}  // namespace app
