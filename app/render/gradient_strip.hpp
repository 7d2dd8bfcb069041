// A vertical gradient drawn row by row. SDL's software renderer fills a large shaded triangle pixel by
// pixel with interpolated colours, through a scratch surface when it blends, which makes a full-screen
// gradient (the sky, the fog) cost several milliseconds. An opaque one is filled as one rectangle per
// run of rows of a colour (plain stores); a translucent one is one column of pixels stretched across
// the rectangle. Each row gets the colour a shaded quad would give its centre, to rounding.
#pragma once

#include <SDL.h>

#include <functional>

#include "app/render/draw_list.hpp"

namespace app {

/// Fills `rect` on `renderer` row by row with `colorAt(y)`, y the row's centre in SDL pixels; blended
/// when `blend` (for translucent colours), copied otherwise.
void DrawVerticalStrip(SDL_Renderer* renderer, SDL_Rect rect, const std::function<Rgba(float y)>& colorAt,
                       bool blend);

}  // namespace app
