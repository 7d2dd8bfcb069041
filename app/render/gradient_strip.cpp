// An opaque strip as one filled rectangle per run of rows of one colour; a translucent one as one column
// texture, made for the draw.
#include "app/render/gradient_strip.hpp"

#include <vector>

namespace app {

void DrawVerticalStrip(SDL_Renderer* renderer, SDL_Rect rect, const std::function<Rgba(float y)>& colorAt,
                       bool blend) {
    if (rect.w <= 0 || rect.h <= 0)
        return;
    if (!blend) {
        // Filling rows is a plain store per pixel, where stretching a column texture (SDL's scaled
        // blit) costs several times that: about 1 ms for a 540 x 960 sky.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawBlendMode(renderer, &mode);
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        int start = 0;
        Rgba run = colorAt(float(rect.y) + 0.5f);
        for (int i = 1; i <= rect.h; ++i) {
            const Rgba c = i < rect.h ? colorAt(float(rect.y + i) + 0.5f) : run;
            if (i < rect.h && c.r == run.r && c.g == run.g && c.b == run.b && c.a == run.a)
                continue;
            const SDL_Rect rows{rect.x, rect.y + start, rect.w, i - start};
            SDL_SetRenderDrawColor(renderer, run.r, run.g, run.b, run.a);
            SDL_RenderFillRect(renderer, &rows);
            start = i;
            run = c;
        }
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        return;
    }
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
