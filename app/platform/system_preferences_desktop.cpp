// Desktops keep this in toolkit settings (GNOME, KDE, each its own); the game's switch serves instead.
#include "app/platform/system_preferences.hpp"

namespace app {

bool SystemPrefersReducedMotion() {
    return false;
}

bool SystemPrefersMoreContrast() {
    return false;
}

}  // namespace app
