// One column texture per strip, made for the draw.
#include "app/render/gradient_strip.hpp"

#include <vector>

namespace app {

void DrawVerticalStrip(SDL_Renderer* renderer, SDL_Rect rect, const std::function<Rgba(float y)>& colorAt,
                       bool blend) {
    if (rect.w <= 0 || rect.h <= 0)
        return;
    std::vector<Uint32> column(static_cast<std::size_t>(rect.h));
    for (int i = 0; i < rect.h; ++i) {
        const Rgba c = colorAt(float(rect.y + i) + 0.5f);
        column[i] = Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | Uint32(c.b);
    }
    SDL_Texture* strip =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, rect.h);
    if (!strip)
        return;
    SDL_UpdateTexture(strip, nullptr, column.data(), 4);
    SDL_SetTextureScaleMode(strip, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(strip, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, strip, nullptr, &rect);
    SDL_DestroyTexture(strip);
}

}  // namespace app
