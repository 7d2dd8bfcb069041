// The desktop window as the player left it: its size (the last one it had outside full screen) and
// whether it was in full screen, kept in the preference store when the game closes and taken at the
// next start where the command line does not say otherwise. Headless runs and timing runs
// (--quit-after-frames) neither take nor keep it; in the browser the page sizes the canvas, so
// nothing is kept there.
#pragma once

#include <SDL.h>

namespace engine {
class PreferenceStore;
}

namespace app {

struct AppOptions;

/// The kept size and full screen, put into `options` where the command line left them open (--window
/// leaves neither open). A kept size the command line would refuse (a damaged file) is passed over.
void RecallWindow(const engine::PreferenceStore& prefs, AppOptions& options);

/// Keeps how `window` is now (its size only while it is neither full screen, maximised nor
/// minimised) and saves, if that differs from what is kept.
void RememberWindow(SDL_Window* window, engine::PreferenceStore& prefs);

}  // namespace app
