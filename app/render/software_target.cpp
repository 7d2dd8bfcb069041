// Telling the plain software case from every other, then flushing SDL's queue so the pixels are current.
#include "app/render/software_target.hpp"

#include <cstring>

namespace app {

bool SoftwareTarget::Open(SDL_Renderer* renderer, PixelCanvas& canvas) {
    if (!renderer)
        return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) || !info.name ||
        std::strcmp(info.name, "software") != 0)
        return false;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window || SDL_GetRenderTarget(renderer) || SDL_RenderIsClipEnabled(renderer))
        return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    int lw = 0, lh = 0, w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    if (sx != 1.0f || sy != 1.0f || lw != 0 || lh != 0 || SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        return false;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    if (view.x != 0 || view.y != 0 || view.w != w || view.h != h)
        return false;
    // Everything queued so far goes to the pixels first, so the order of drawing is kept.
    if (SDL_RenderFlush(renderer) != 0)
        return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || SDL_MUSTLOCK(surface) || surface->w != w || surface->h != h || !surface->format ||
        surface->format->BytesPerPixel != 4 ||
        (surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
         surface->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    canvas = PixelCanvas::Of(surface);
    canvas.clip = {0, 0, w, h};
    return true;
}

}  // namespace app
