// Start-up order: SDL core; game controllers when asked for (after the first frame: looking for them
// costs about a millisecond); shut-down runs backwards. The font library is the text renderer's.
#include "app/platform/sdl_session.hpp"

#include <SDL.h>

#include <cstdlib>

namespace app {

SdlSession::SdlSession(bool headless) {
    // Before any thread of the game's own starts: nothing may read the environment while it changes.
    if (headless)
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The app plays sound through OpenAL; SDL's own audio stays off.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    sdl_ = true;
    ok_ = true;
}

void SdlSession::StartControllers() {
    // Controllers only give rumble; a machine without the subsystem still plays.
    if (sdl_ && !controllers_)
        controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlSession::~SdlSession() {
    if (sdl_)
        SDL_Quit();
}

}  // namespace app
