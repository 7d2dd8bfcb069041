// The window's size and full screen under three keys of the preference store.
#include "app/platform/window_memory.hpp"

#include "app/app_options.hpp"
#include "engine/preference_store.hpp"

namespace app {

namespace {
constexpr const char* kWidthKey = "WindowWidth";
constexpr const char* kHeightKey = "WindowHeight";
constexpr const char* kFullscreenKey = "WindowFullscreen";
}  // namespace

void RecallWindow(const engine::PreferenceStore& prefs, AppOptions& options) {
    if (options.headless() || options.quitAfterFrames > 0)
        return;
    if (!options.windowGiven && prefs.HasKey(kWidthKey) && prefs.HasKey(kHeightKey)) {
        const int width = prefs.GetInt(kWidthKey), height = prefs.GetInt(kHeightKey);
        if (IsWindowSize(width, height)) {
            options.windowWidth = width;
            options.windowHeight = height;
        }
    }
    // A size on the command line asks for a window of that size.
    if (!options.windowGiven && prefs.GetInt(kFullscreenKey, 0) == 1)
        options.fullscreen = true;
}

void RememberWindow(SDL_Window* window, engine::PreferenceStore& prefs) {
    if (!window)
        return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    const bool fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;  // also set for the desktop kind
    bool changed = prefs.GetInt(kFullscreenKey, 0) != (fullscreen ? 1 : 0);
    prefs.SetInt(kFullscreenKey, fullscreen ? 1 : 0);
    if (!fullscreen && (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (IsWindowSize(width, height)) {
            changed = changed || prefs.GetInt(kWidthKey, 0) != width || prefs.GetInt(kHeightKey, 0) != height;
            prefs.SetInt(kWidthKey, width);
            prefs.SetInt(kHeightKey, height);
        }
    }
    if (changed)
        prefs.Save();
}

}  // namespace app
