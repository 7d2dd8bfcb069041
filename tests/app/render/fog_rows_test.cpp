// The fog by screen row: none without a fog range, thicker toward the far ground, and laid on each
// layer as it is drawn it gives the frame that blending it over the finished picture gave.
#include "app/render/fog_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "app/render/gradient_strip.hpp"
#include "app/render/view.hpp"
#include "engine/camera.hpp"
#include "engine/camera_framing.hpp"
#include "engine/game_object.hpp"
#include "engine/render_settings.hpp"
#include "engine/screen.hpp"
#include "support/runtime_fixture.hpp"

namespace {

constexpr int kSize = 64;

app::View BoardView() {
    return app::View::Framing({0, 0, 0}, {6, 10}, kSize, kSize);
}

float GroundDistance(const app::View& v, float y) {
    engine::Vec3 hit;
    EXPECT_TRUE(v.GroundPoint({kSize * 0.5f, y}, hit));
    return glm::distance(hit, v.eye());
}

/// Fog from clear at the middle of the screen to full at its top edge.
engine::RenderSettings UpperHalfFog() {
    const app::View v = BoardView();
    engine::RenderSettings s;
    s.fog = true;
    s.fogColor = {0.9f, 0.6f, 0.4f, 1.0f};
    s.fogStartDistance = GroundDistance(v, kSize * 0.5f);
    s.fogEndDistance = GroundDistance(v, 0.0f);
    return s;
}

TEST(FogRowsTest, NoFogWithoutAFogRange) {
    engine::RenderSettings off = UpperHalfFog();
    off.fog = false;
    engine::RenderSettings empty = UpperHalfFog();
    empty.fogEndDistance = empty.fogStartDistance;
    engine::RenderSettings tooFar = UpperHalfFog();
    tooFar.fogStartDistance = 1e4f;
    tooFar.fogEndDistance = 2e4f;
    const std::vector<const engine::RenderSettings*> cases = {nullptr, &off, &empty, &tooFar};
    for (const engine::RenderSettings* s : cases) {
        const app::FogRows fog = app::FogRows::Of(s, BoardView(), kSize, kSize);
        EXPECT_FALSE(fog.any());
        EXPECT_FALSE(fog.AnyIn(0, kSize));
        for (int y = 0; y < kSize; ++y)
            EXPECT_EQ(fog.RowAlpha(y), 0) << y;
    }
}

TEST(FogRowsTest, ThickerTowardTheFarGroundAndOnlyOnItsRows) {
    const engine::RenderSettings s = UpperHalfFog();
    const app::FogRows fog = app::FogRows::Of(&s, BoardView(), kSize, kSize);
    ASSERT_TRUE(fog.any());
    EXPECT_EQ(fog.first(), 0);
    EXPECT_GT(fog.end(), kSize / 2 - 1);
    EXPECT_LT(fog.end(), kSize);
    EXPECT_GT(fog.RowAlpha(0), 240);
    for (int y = 1; y < kSize; ++y)
        EXPECT_LE(fog.RowAlpha(y), fog.RowAlpha(y - 1)) << y;
    EXPECT_EQ(fog.RowAlpha(fog.end()), 0);
    EXPECT_TRUE(fog.AnyIn(fog.end() - 1, kSize));
    EXPECT_FALSE(fog.AnyIn(fog.end(), kSize));
    EXPECT_FALSE(fog.AnyIn(-10, 0));
    // Another fog colour or range lies differently on the screen.
    engine::RenderSettings other = s;
    other.fogColor = {0.2f, 0.2f, 0.3f, 1.0f};
    EXPECT_NE(app::FogRows::Of(&other, BoardView(), kSize, kSize).fingerprint(), fog.fingerprint());
    EXPECT_EQ(app::FogRows::Of(&s, BoardView(), kSize, kSize).fingerprint(), fog.fingerprint());
}

TEST(FogRowsTest, ACameraPushedBackPushesTheFogBackAsFar) {
    engine::RenderSettings pushed = UpperHalfFog();
    pushed.fogPushBack = 1.5f;
    engine::RenderSettings further = UpperHalfFog();
    further.fogStartDistance += 1.5f;
    further.fogEndDistance += 1.5f;
    const app::FogRows a = app::FogRows::Of(&pushed, BoardView(), kSize, kSize);
    const app::FogRows b = app::FogRows::Of(&further, BoardView(), kSize, kSize);
    ASSERT_TRUE(a.any());
    EXPECT_EQ(a.fingerprint(), b.fingerprint()) << "the same alpha on every row";
    const engine::RenderSettings plain = UpperHalfFog();
    EXPECT_LT(a.RowAlpha(kSize / 4), app::FogRows::Of(&plain, BoardView(), kSize, kSize).RowAlpha(kSize / 4));
}

// A board framed into a safe area off the screen's middle is drawn through a shifted lens: the fog
// moves with the picture, so every row has the strength the centred view gives the row as far away.
class FogRowsCameraTest : public testing_support::RuntimeTest {};

TEST_F(FogRowsCameraTest, ALensShiftMovesTheFogWithThePicture) {
    rt->Service<engine::Screen>().SetSize(kSize, kSize);
    engine::GameObject* o = EmptyScene().CreateObject("Main Camera");
    auto* cam = o->AddComponent<engine::Camera>();
    cam->fieldOfView = 40;
    engine::FrameGroundRectangle(*cam, {0, 0, 0}, {6, 10});
    const app::View centred = app::View::FromCamera(*cam, kSize, kSize);
    engine::RenderSettings s;
    s.fog = true;
    s.fogStartDistance = GroundDistance(centred, kSize * 0.5f);
    s.fogEndDistance = GroundDistance(centred, 0.0f);
    const app::FogRows plain = app::FogRows::Of(&s, centred, kSize, kSize);
    ASSERT_TRUE(plain.any());
    cam->lensShift = {0.375f, -0.125f};  // 24 pixels right, 8 down
    const app::View shifted = app::View::FromCamera(*cam, kSize, kSize);
    EXPECT_EQ(shifted.middleX(), 0.875f);
    const app::FogRows moved = app::FogRows::Of(&s, shifted, kSize, kSize);
    for (int y = 0; y + 8 < kSize; y += 3)
        EXPECT_NEAR(moved.AlphaAt(float(y) + 8.5f), plain.AlphaAt(float(y) + 0.5f), 2) << y;
}

/// What `draw` leaves on a software target.
std::vector<Uint32> Render(const std::function<void(SDL_Renderer*)>& draw) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    draw(r);
    SDL_RenderFlush(r);
    std::vector<Uint32> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        std::memcpy(&pixels[y * kSize], static_cast<Uint8*>(s->pixels) + y * s->pitch, kSize * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return pixels;
}

TEST(FogRowsTest, FogOnEachLayerLooksLikeFogOverTheFrame) {
    const engine::RenderSettings s = UpperHalfFog();
    const app::FogRows fog = app::FogRows::Of(&s, BoardView(), kSize, kSize);
    const app::Rgba ground{60, 140, 80, 255};
    auto shapes = [](app::DrawList& list) {
        list.Circle({20, 14}, 8, {200, 40, 40, 255});                // in the fog
        list.Ellipse({40, 30}, {14, 7}, 0.4f, {40, 90, 200, 140});   // translucent, at its edge
        list.RoundedRect({8, 44, 24, 12}, 4, {250, 250, 250, 255});  // below it
    };
    // The old way: ground, shapes, then the fog blended over the whole picture.
    const std::vector<Uint32> over = Render([&](SDL_Renderer* r) {
        app::DrawVerticalStrip(
            r, {0, 0, kSize, kSize}, [&](float) { return ground; }, false);
        app::DrawList list;
        shapes(list);
        list.Flush(r);
        app::DrawVerticalStrip(
            r, {0, fog.first(), kSize, fog.end() - fog.first()},
            [&](float y) {
                app::Rgba c = fog.color();
                c.a = fog.RowAlpha(int(y));
                return c;
            },
            true);
    });
    // Fog on each layer: the ground's rows, then the shapes' corners.
    const std::vector<Uint32> layered = Render([&](SDL_Renderer* r) {
        app::DrawVerticalStrip(
            r, {0, 0, kSize, kSize}, [&](float y) { return fog.Over(ground, fog.RowAlpha(int(y))); }, false);
        app::DrawList list;
        list.fog = &fog;
        shapes(list);
        list.Flush(r);
    });
    int worst = 0;
    double total = 0;
    for (std::size_t i = 0; i < over.size(); ++i) {
        int d = 0;
        for (int shift : {0, 8, 16})
            d += std::abs(int((over[i] >> shift) & 255) - int((layered[i] >> shift) & 255));
        worst = std::max(worst, d);
        total += d;
    }
    // Rounding, and the fog shaded across a shape from its corners rather than row by row.
    EXPECT_LT(total / double(over.size()), 1.5);
    EXPECT_LE(worst, 24);
    EXPECT_NE(over[5 * kSize + 5], Render([&](SDL_Renderer* r) {
                  app::DrawVerticalStrip(
                      r, {0, 0, kSize, kSize}, [&](float) { return ground; }, false);
              })[5 * kSize + 5])
        << "the fog shows";
}

TEST(FogRowsTest, OverARowKeepsAlphaAndLeavesEmptyPixels) {
    const engine::RenderSettings s = UpperHalfFog();
    const app::FogRows fog = app::FogRows::Of(&s, BoardView(), kSize, kSize);
    std::vector<Uint32> row = {0x00000000u, 0x80102030u, 0xFF102030u};
    fog.OverRow(row.data(), int(row.size()), 0);
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[1] >> 24, 0x80u);
    EXPECT_EQ(row[2] >> 24, 0xFFu);
    const app::Rgba expected = fog.Over({0x10, 0x20, 0x30, 255}, fog.RowAlpha(0));
    EXPECT_EQ((row[2] >> 16) & 255, expected.r);
    EXPECT_EQ(row[2] & 255, expected.b);
    EXPECT_GT((row[2] >> 16) & 255, 0xC0u) << "thick fog at the top";
    std::vector<Uint32> clear = {0xFF102030u};
    fog.OverRow(clear.data(), 1, kSize - 1);
    EXPECT_EQ(clear[0], 0xFF102030u);
}

}  // namespace
