// What the player has asked of their system that the game should follow from the start: less motion
// and more contrast (the browser's prefers-reduced-motion and prefers-contrast). The desktop has no one
// place to ask, so there the game's own switches are all there is.
#pragma once

namespace app {

/// True when the system asks apps for less motion.
bool SystemPrefersReducedMotion();
/// True when the system asks apps for more contrast.
bool SystemPrefersMoreContrast();

}  // namespace app
