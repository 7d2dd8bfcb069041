// The pixels SDL's software renderer draws into, for filling shapes there with the game's own filler
// (triangle_rasterizer.hpp) instead of SDL_RenderGeometry. SDL 2's software renderer for a window draws
// into the window's surface; once its queue of drawing is carried out (SDL_RenderFlush), writing those
// pixels is the same as its own drawing would be, and its present shows them. Only the plain case is
// taken: SDL's software renderer on its window, no target texture, the whole window as viewport, no
// clip, no scale, and a 32-bit surface in the layout the filler writes. Anything else is left to SDL.
#pragma once

#include <SDL.h>

#include "app/render/triangle_rasterizer.hpp"

namespace app {

class SoftwareTarget {
public:
    /// True when `renderer` is SDL's software renderer drawing the plain way on its window: then its
    /// queue is carried out and `canvas` is set to the window's pixels.
    static bool Open(SDL_Renderer* renderer, PixelCanvas& canvas);
};

}  // namespace app
