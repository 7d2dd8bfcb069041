// The vertical strip (the sky, the fog): an opaque one gives each row of its rectangle the colour of
// the row's centre, exactly what stretching a one-pixel column across the rectangle gave, leaves every
// other pixel alone and hands the renderer back with its draw colour and blend mode.
#include "app/render/gradient_strip.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kW = 24, kH = 40;
constexpr Uint32 kMarker = 0xFF123456u;

/// What `draw` leaves on a software target of `format` first filled with kMarker.
std::vector<Uint32> Render(Uint32 format, const std::function<void(SDL_Renderer*)>& draw) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    SDL_FillRect(s, nullptr, kMarker);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    draw(r);
    SDL_RenderFlush(r);
    std::vector<Uint32> pixels(kW * kH);
    for (int y = 0; y < kH; ++y)
        std::memcpy(&pixels[y * kW], static_cast<Uint8*>(s->pixels) + y * s->pitch, kW * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return pixels;
}

/// The way the strip was drawn before: one column texture stretched over the rectangle.
void StretchedColumn(SDL_Renderer* r, SDL_Rect rect, const std::function<app::Rgba(float)>& colorAt) {
    std::vector<Uint32> column(static_cast<std::size_t>(rect.h));
    for (int i = 0; i < rect.h; ++i) {
        const app::Rgba c = colorAt(float(rect.y + i) + 0.5f);
        column[i] = Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | Uint32(c.b);
    }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, rect.h);
    ASSERT_NE(t, nullptr);
    SDL_UpdateTexture(t, nullptr, column.data(), 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, t, nullptr, &rect);
    SDL_DestroyTexture(t);
}

/// A sky-like gradient with runs of equal rows and single rows, by the row's centre.
app::Rgba Sky(float y) {
    const int row = int(std::floor(y));
    const Uint8 v = Uint8(std::min(255, (row / 3) * 17 + (row % 7 == 0 ? 5 : 0)));
    return {v, Uint8(255 - v), Uint8(v / 2 + 40), 255};
}

TEST(GradientStripTest, OpaqueStripIsTheStretchedColumnAndTouchesNothingElse) {
    struct Case {
        std::string name;
        Uint32 format;
        SDL_Rect rect;
        SDL_Rect viewport;  // w == 0: none
    };
    const std::vector<Case> cases = {
        {"whole target, window format", SDL_PIXELFORMAT_RGB888, {0, 0, kW, kH}, {0, 0, 0, 0}},
        {"whole target, with alpha", SDL_PIXELFORMAT_ARGB8888, {0, 0, kW, kH}, {0, 0, 0, 0}},
        {"inner rectangle", SDL_PIXELFORMAT_ARGB8888, {3, 5, 11, 17}, {0, 0, 0, 0}},
        {"one row", SDL_PIXELFORMAT_RGB888, {2, 9, 20, 1}, {0, 0, 0, 0}},
        {"past the edges", SDL_PIXELFORMAT_ARGB8888, {-4, -6, kW + 2, kH + 9}, {0, 0, 0, 0}},
        // A piece's own renderer draws the sky with its anchor moved by a viewport.
        {"under a viewport", SDL_PIXELFORMAT_ARGB8888, {0, 0, 16, 30}, {-3, 4, kW, kH}},
    };
    for (const Case& c : cases) {
        auto withViewport = [&](SDL_Renderer* r, const std::function<void()>& draw) {
            if (c.viewport.w > 0)
                SDL_RenderSetViewport(r, &c.viewport);
            draw();
            SDL_RenderSetViewport(r, nullptr);
        };
        const std::vector<Uint32> before = Render(
            c.format, [&](SDL_Renderer* r) { withViewport(r, [&] { StretchedColumn(r, c.rect, Sky); }); });
        Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        const std::vector<Uint32> now = Render(c.format, [&](SDL_Renderer* r) {
            SDL_SetRenderDrawColor(r, 9, 8, 7, 6);
            withViewport(r, [&] { app::DrawVerticalStrip(r, c.rect, Sky, false); });
            SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
            SDL_GetRenderDrawBlendMode(r, &mode);
        });
        EXPECT_EQ(now, before) << c.name;
        EXPECT_EQ((std::vector<int>{cr, cg, cb, ca}), (std::vector<int>{9, 8, 7, 6})) << c.name;
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << c.name;
        // The check above would pass for a strip that drew nothing on both sides: the rows show.
        const int x = std::max(0, c.rect.x + (c.viewport.w > 0 ? c.viewport.x : 0)) + 1;
        const int y = std::max(0, c.rect.y + (c.viewport.w > 0 ? c.viewport.y : 0));
        const app::Rgba want = Sky(float(y - (c.viewport.w > 0 ? c.viewport.y : 0)) + 0.5f);
        const Uint32 got = now[y * kW + x];
        EXPECT_EQ((got >> 16) & 255, want.r) << c.name;
        EXPECT_EQ((got >> 8) & 255, want.g) << c.name;
        EXPECT_EQ(got & 255, want.b) << c.name;
        EXPECT_EQ(now[(kH - 1) * kW + kW - 1] == kMarker,
                  c.rect.x + c.rect.w < kW || c.rect.y + c.rect.h < kH || c.viewport.w > 0)
            << c.name;
    }
}

}  // namespace
