// A tool that reaches into the app, and SDL through its folder name.
#include "app/game_app.hpp"
#include <SDL2/SDL_image.h>
