// Draw lists: flushing in runs (opaque triangles without blending, the rest blended) gives exactly
// the pixels of one blended draw of the whole batch; Translate and Bounds move and measure a batch.
#include "app/render/draw_list.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

/// What `draw` leaves on a 64 x 64 software target over a two-colour background.
std::vector<Uint32> Render(const std::function<void(SDL_Renderer*)>& draw) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 30, 90, 160, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 240, 220, 120, 255);
    const SDL_Rect half{0, 0, 32, 64};
    SDL_RenderFillRect(r, &half);
    draw(r);
    SDL_RenderFlush(r);
    std::vector<Uint32> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        std::memcpy(&pixels[y * 64], static_cast<Uint8*>(s->pixels) + y * s->pitch, 64 * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return pixels;
}

void Shapes(app::DrawList& list) {
    list.Circle({20, 20}, 12, {200, 40, 40, 255});              // opaque, feathered rim
    list.Ellipse({40, 30}, {18, 9}, 0.4f, {40, 200, 90, 140});  // translucent
    list.RoundedRect({10, 36, 40, 20}, 6, {250, 250, 250, 255});
    list.Polyline({{4, 60}, {30, 40}, {60, 58}}, 4, {20, 20, 20, 200});
    list.VerticalGradient({44, 4, 16, 30}, {255, 0, 0, 255}, {0, 0, 255, 255});
}

}  // namespace

TEST(DrawListTest, FlushingInRunsGivesThePixelsOfOneBlendedDraw) {
    const auto runs = Render([](SDL_Renderer* r) {
        app::DrawList list;
        Shapes(list);
        list.Flush(r);
    });
    const auto whole = Render([](SDL_Renderer* r) {
        // The same batch as one blended call.
        app::DrawList list;
        Shapes(list);
        SDL_RenderGeometry(r, nullptr, list.vertices().data(), int(list.vertices().size()),
                           list.indices().data(), int(list.indices().size()));
    });
    EXPECT_EQ(runs, whole);
}

TEST(DrawListTest, TranslateMovesAndBoundsMeasure) {
    app::DrawList list;
    engine::Vec2 lo, hi;
    EXPECT_FALSE(list.Bounds(lo, hi)) << "an empty batch has no bounds";
    list.feather = 0;
    list.Triangle({1, 2}, {5, 2}, {3, 9}, {255, 255, 255, 255});
    ASSERT_TRUE(list.Bounds(lo, hi));
    EXPECT_EQ(lo, engine::Vec2(1, 2));
    EXPECT_EQ(hi, engine::Vec2(5, 9));
    list.Translate({10, -2});
    ASSERT_TRUE(list.Bounds(lo, hi));
    EXPECT_EQ(lo, engine::Vec2(11, 0));
    EXPECT_EQ(hi, engine::Vec2(15, 7));
}
