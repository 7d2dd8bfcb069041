// Allowed: SDL and the app's own headers in the app.
#include <SDL.h>
#include <SDL_ttf.h>
#include "app/game_app.hpp"
