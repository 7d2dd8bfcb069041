// What the player has asked of their system that the game should follow from the start: for now,
// less motion (the browser's prefers-reduced-motion). The desktop has no one place to ask, so there
// the game's own switch is all there is.
#pragma once

namespace app {

/// True when the system asks apps for less motion.
bool SystemPrefersReducedMotion();

}  // namespace app
