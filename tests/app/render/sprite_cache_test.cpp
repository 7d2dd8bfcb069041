// The sprite cache: a piece is painted once per key and blitted after that, pieces over budget are
// dropped least recently drawn first, and a whole level drawn through the cache looks like the same
// frame drawn shape by shape.
#include "app/render/sprite_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/render/fog_rows.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/view.hpp"
#include "app_fixture.hpp"
#include "engine/render_settings.hpp"

namespace app_testing {
namespace {

/// The whole frame last drawn, RGBA.
std::vector<Uint8> ReadFrame(app::GameApp& game) {
    std::vector<Uint8> pixels(std::size_t(game.pixelWidth()) * game.pixelHeight() * 4);
    EXPECT_EQ(SDL_RenderReadPixels(game.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                   game.pixelWidth() * 4),
              0)
        << SDL_GetError();
    return pixels;
}

class SpriteCacheTest : public AppTest {};

TEST_F(SpriteCacheTest, APieceIsPaintedOncePerKeyAndLandsOnItsAnchor) {
    OpenApp();
    SDL_Renderer* r = app_->renderer();
    app::SpriteCache cache(r);
    int paints = 0;
    auto disc = [&paints](app::DrawList& list) {
        ++paints;
        list.Circle({100, 100}, 10, {200, 40, 40, 255});
    };
    app::DrawList pending;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    cache.Draw(7, {50, 60}, {100, 100}, pending, disc);
    cache.Draw(7, {150, 160}, {100, 100}, pending, disc);
    cache.Draw(8, {250, 260}, {100, 100}, pending, disc);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(cache.painted(), 2u);
    EXPECT_EQ(cache.copied(), 1u);
    EXPECT_EQ(cache.size(), 2u);
    for (SDL_Point at : {SDL_Point{50, 60}, SDL_Point{150, 160}, SDL_Point{250, 260}}) {
        const SDL_Color c = PixelAt(at.x, at.y);
        EXPECT_GT(c.r, 190) << at.x;
        EXPECT_LT(c.g, 60) << at.x;
        EXPECT_EQ(PixelAt(at.x + 14, at.y).r, 0) << "nothing outside the disc at " << at.x;
    }
}

TEST_F(SpriteCacheTest, PiecesOverBudgetGoLeastRecentlyDrawnFirst) {
    OpenApp();
    const std::size_t pieceBytes = 24 * 24 * 4;  // a disc of radius 10 with its rim and margin
    app::SpriteCache cache(app_->renderer(), pieceBytes * 2);
    app::DrawList pending;
    auto disc = [](app::DrawList& list) { list.Circle({0, 0}, 10, {255, 255, 255, 255}); };
    cache.Draw(1, {20, 20}, {0, 0}, pending, disc);
    cache.Draw(2, {20, 20}, {0, 0}, pending, disc);
    cache.Draw(1, {20, 20}, {0, 0}, pending, disc);  // 1 is now the most recent
    cache.Draw(3, {20, 20}, {0, 0}, pending, disc);
    cache.EndFrame();
    EXPECT_LE(cache.bytes(), pieceBytes * 2);
    const std::uint64_t before = cache.painted();
    cache.Draw(1, {20, 20}, {0, 0}, pending, disc);
    cache.Draw(3, {20, 20}, {0, 0}, pending, disc);
    EXPECT_EQ(cache.painted(), before) << "the two most recent pieces were kept";
    cache.Draw(2, {20, 20}, {0, 0}, pending, disc);
    EXPECT_EQ(cache.painted(), before + 1) << "the oldest was dropped";
}

TEST_F(SpriteCacheTest, UnderFogAPieceIsPaintedForEachRowOfTheFogItLandsOn) {
    OpenApp();
    SDL_Renderer* r = app_->renderer();
    const int w = app_->pixelWidth(), h = app_->pixelHeight();
    // Fog from clear at the middle of the screen to thick at the top.
    const app::View view = app::View::Framing({0, 0, 0}, {6, 10}, w, h);
    auto distance = [&](float y) {
        engine::Vec3 hit;
        EXPECT_TRUE(view.GroundPoint({float(w) * 0.5f, y}, hit));
        return glm::distance(hit, view.eye());
    };
    engine::RenderSettings settings;
    settings.fog = true;
    settings.fogColor = {0.9f, 0.7f, 0.5f, 1.0f};
    settings.fogStartDistance = distance(float(h) * 0.5f);
    settings.fogEndDistance = distance(0);
    const app::FogRows fog = app::FogRows::Of(&settings, view, w, h);
    ASSERT_TRUE(fog.any());
    ASSERT_LT(fog.end(), h - 120);

    app::SpriteCache cache(r);
    cache.fog = &fog;
    const app::Rgba red{200, 40, 40, 255};
    auto disc = [&](app::DrawList& list) { list.Circle({0, 0}, 10, red); };
    app::DrawList pending;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    auto near = [](SDL_Color c, app::Rgba e) {
        return std::abs(c.r - e.r) <= 3 && std::abs(c.g - e.g) <= 3 && std::abs(c.b - e.b) <= 3;
    };
    // Below the fog one piece serves every row.
    cache.Draw(1, {50, float(h - 40)}, {0, 0}, pending, disc);
    cache.Draw(1, {100, float(h - 90)}, {0, 0}, pending, disc);
    EXPECT_EQ(cache.painted(), 1u);
    EXPECT_TRUE(near(PixelAt(50, h - 40), red));
    // In the fog a piece is painted for its row, with that row's fog in it.
    cache.Draw(1, {50, 20}, {0, 0}, pending, disc);
    cache.Draw(1, {100, 60}, {0, 0}, pending, disc);
    cache.Draw(1, {150, 20}, {0, 0}, pending, disc);
    EXPECT_EQ(cache.painted(), 3u);
    EXPECT_EQ(cache.copied(), 2u);
    for (SDL_Point at : {SDL_Point{50, 20}, SDL_Point{100, 60}, SDL_Point{150, 20}}) {
        const app::Rgba seen = fog.Over(red, fog.RowAlpha(at.y));
        EXPECT_TRUE(near(PixelAt(at.x, at.y), seen)) << at.y;
        EXPECT_FALSE(near(PixelAt(at.x, at.y), red)) << at.y;
    }
    // The tint goes under the fog, and is part of the piece then.
    cache.tint = {128, 128, 255, 255};
    cache.Draw(1, {200, 20}, {0, 0}, pending, disc);
    EXPECT_EQ(cache.painted(), 4u);
    EXPECT_TRUE(near(PixelAt(200, 20), fog.Over(red.Modulate(cache.tint), fog.RowAlpha(20))));
    cache.Draw(1, {200, float(h - 40)}, {0, 0}, pending, disc);
    EXPECT_EQ(cache.painted(), 4u) << "below the fog the plain piece, tinted as it is blitted";
    EXPECT_TRUE(near(PixelAt(200, h - 40), red.Modulate(cache.tint)));
}

TEST_F(SpriteCacheTest, ALevelDrawnThroughTheCacheLooksLikeItsShapes) {
    struct Case {
        int level;
        int w, h;
    };
    for (const Case c : {Case{40, 540, 960}, Case{12, 720, 1280}}) {
        app::AppOptions o;
        o.levelNumber = c.level;
        o.windowWidth = c.w;
        o.windowHeight = c.h;
        OpenApp(o);
        RunFrames(90);  // the level is in, cats idle
        app::SceneRenderer& scene = app_->sceneRenderer();
        // No time passes in these frames: the three draw the very same scene.
        scene.useSpriteCache = true;
        app_->Frame(0.0f, false);
        app_->Frame(0.0f, false);
        const std::uint64_t painted = scene.sprites().painted();
        app_->Frame(0.0f, false);
        EXPECT_EQ(scene.sprites().painted(), painted) << "a still frame is all copies";
        EXPECT_GT(scene.sprites().copied(), 100u);
        const std::vector<Uint8> cached = ReadFrame(*app_);
        scene.useSpriteCache = false;
        app_->Frame(0.0f, false);
        const std::vector<Uint8> direct = ReadFrame(*app_);
        ASSERT_EQ(cached.size(), direct.size());
        double total = 0;
        std::size_t far = 0;
        for (std::size_t i = 0; i < cached.size(); i += 4) {
            int d = 0;
            for (int k = 0; k < 3; ++k)
                d += std::abs(int(cached[i + k]) - int(direct[i + k]));
            total += d;
            far += d > 60;
        }
        const std::size_t pixels = cached.size() / 4;
        // Over blocks of 24 x 24 pixels an edge a pixel off averages out; a piece missing, misplaced or
        // of another colour does not.
        const int w = app_->pixelWidth(), h = app_->pixelHeight(), block = 24;
        double worstBlock = 0;
        for (int by = 0; by + block <= h; by += block) {
            for (int bx = 0; bx + block <= w; bx += block) {
                double sum[3] = {0, 0, 0};
                for (int y = by; y < by + block; ++y) {
                    for (int x = bx; x < bx + block; ++x) {
                        const std::size_t i = (std::size_t(y) * w + x) * 4;
                        for (int k = 0; k < 3; ++k)
                            sum[k] += int(cached[i + k]) - int(direct[i + k]);
                    }
                }
                const double d = (std::abs(sum[0]) + std::abs(sum[1]) + std::abs(sum[2])) / (block * block);
                worstBlock = std::max(worstBlock, d);
            }
        }
        // Pieces land on whole pixels and their poses come in small steps: edges may move by a pixel,
        // nothing else changes.
        EXPECT_LT(total / double(pixels * 3), 2.0) << "level " << c.level;
        EXPECT_LT(double(far) / double(pixels), 0.03) << "level " << c.level;
        EXPECT_LT(worstBlock, 45.0) << "level " << c.level;
        std::printf("level %d at %dx%d: mean difference %.3f, %.3f%% of pixels far apart, worst block %.1f\n",
                    c.level, c.w, c.h, total / double(pixels * 3), 100.0 * double(far) / double(pixels),
                    worstBlock);
    }
}

}  // namespace
}  // namespace app_testing
