// The sprite cache: a piece is painted once per key and blitted after that (with shapes first, as on a
// GPU: drawn as shapes until asked for again, then painted a few a frame), pieces over budget are
// dropped least recently drawn first, and a whole level drawn through the cache looks like the same
// frame drawn shape by shape.
// The cached frame is also compared with the direct one while a level is played and while cats idle
// under fog (both also with shapes first), after the window is resized and after the render device
// is reset.
#include "app/render/sprite_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/render/fog_rows.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/ui_renderer.hpp"
#include "app/render/view.hpp"
#include "app_fixture.hpp"
#include "engine/camera.hpp"
#include "engine/render_settings.hpp"
#include "engine/transform.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
namespace app_testing {
namespace {

/// How far apart two frames are: the mean difference per channel, the share of pixels whose channels
/// differ by more than 60 in all, and the largest mean difference over a block of 24 x 24 pixels.
struct FrameDifference {
    double mean = 0, farShare = 0, worstBlock = 0;
};

FrameDifference Compare(const std::vector<Uint8>& a, const std::vector<Uint8>& b, int w, int h) {
    FrameDifference d;
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size() || a.empty())
        return {1e9, 1, 1e9};
    double total = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int sum = 0;
        for (int k = 0; k < 3; ++k)
            sum += std::abs(int(a[i + k]) - int(b[i + k]));
        total += sum;
        far += sum > 60;
    }
    const std::size_t pixels = a.size() / 4;
    d.mean = total / double(pixels * 3);
    d.farShare = double(far) / double(pixels);
    // Over blocks an edge a pixel off averages out; a piece missing, misplaced or of another colour
    // does not.
    const int block = 24;
    for (int by = 0; by + block <= h; by += block) {
        for (int bx = 0; bx + block <= w; bx += block) {
            double sum[3] = {0, 0, 0};
            for (int y = by; y < by + block; ++y) {
                for (int x = bx; x < bx + block; ++x) {
                    const std::size_t i = (std::size_t(y) * w + x) * 4;
                    for (int k = 0; k < 3; ++k)
                        sum[k] += int(a[i + k]) - int(b[i + k]);
                }
            }
            d.worstBlock = std::max(
                d.worstBlock, (std::abs(sum[0]) + std::abs(sum[1]) + std::abs(sum[2])) / (block * block));
        }
    }
    return d;
}

class SpriteCacheTest : public AppTest {
protected:
    /// The scene as it is now drawn through the cache and shape by shape (no time passes between):
    /// how far apart the two frames are.
    FrameDifference CachedAgainstDirect() {
        app::SceneRenderer& scene = app_->sceneRenderer();
        app::UiRenderer& ui = app_->uiRenderer();
        scene.useSpriteCache = ui.useSpriteCache = true;
        app_->Frame(0.0f, false);
        const std::vector<Uint8> cached = ReadFrame(*app_);
        scene.useSpriteCache = ui.useSpriteCache = false;
        app_->Frame(0.0f, false);
        const std::vector<Uint8> direct = ReadFrame(*app_);
        scene.useSpriteCache = ui.useSpriteCache = true;
        return Compare(cached, direct, app_->pixelWidth(), app_->pixelHeight());
    }
    /// Plays the first level through, comparing the frames drawn through the cache with the direct
    /// ones every few frames.
    void PlayTheFirstLevelComparingFrames(bool shapesFirst);
    /// Pieces land on whole pixels and their poses come in small steps: edges may move by a pixel,
    /// nothing else changes.
    static void ExpectAlike(const FrameDifference& d, const std::string& when) {
        EXPECT_LT(d.mean, 2.0) << when;
        EXPECT_LT(d.farShare, 0.03) << when;
        EXPECT_LT(d.worstBlock, 45.0) << when;
    }
};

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

TEST_F(SpriteCacheTest, ShapesFirstDrawsAPieceAsShapesUntilAskedForAgainAndPaintsAFewAFrame) {
    OpenApp();
    SDL_Renderer* r = app_->renderer();
    app::SpriteCache cache(r);
    cache.shapesFirst = true;
    auto disc = [](app::DrawList& list) { list.Circle({100, 100}, 10, {200, 40, 40, 255}); };
    app::DrawList pending;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    cache.Draw(7, {50, 60}, {100, 100}, pending, disc);
    EXPECT_EQ(cache.painted(), 0u);
    EXPECT_EQ(cache.drawnAsShapes(), 1u);
    EXPECT_EQ(cache.copied(), 0u);
    EXPECT_EQ(pending.offset.x, 0.0f) << "the batch's own offset is back";
    cache.Draw(7, {150, 160}, {100, 100}, pending, disc);  // asked for again: painted, batch flushed
    cache.Draw(7, {250, 260}, {100, 100}, pending, disc);
    EXPECT_EQ(cache.painted(), 1u);
    EXPECT_EQ(cache.copied(), 1u);
    pending.Flush(r);
    for (SDL_Point at : {SDL_Point{50, 60}, SDL_Point{150, 160}, SDL_Point{250, 260}}) {
        const SDL_Color c = PixelAt(at.x, at.y);
        EXPECT_GT(c.r, 190) << at.x;
        EXPECT_LT(c.g, 60) << at.x;
        EXPECT_EQ(PixelAt(at.x + 14, at.y).r, 0) << "nothing outside the disc at " << at.x;
    }

    // Twenty new pieces, each asked for twice in one frame: a few are painted, the rest stay shapes
    // until later frames.
    cache.EndFrame();
    const int n = 20;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < n; ++k)
            cache.Draw(100 + k, {50, 60}, {100, 100}, pending, disc);
    }
    EXPECT_EQ(cache.painted(), 1u + app::SpriteCache::kPaintsPerFrame);
    for (int frame = 0; frame < 3; ++frame) {
        cache.EndFrame();
        for (int k = 0; k < n; ++k)
            cache.Draw(100 + k, {50, 60}, {100, 100}, pending, disc);
    }
    EXPECT_EQ(cache.painted(), 1u + n) << "every one painted once, a few a frame";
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
    cache.Draw(1, {250, float(h - 90)}, {0, 0}, pending, disc);
    EXPECT_EQ(cache.painted(), 5u) << "below the fog one tinted piece";
    EXPECT_TRUE(near(PixelAt(200, h - 40), red.Modulate(cache.tint)));
    EXPECT_TRUE(near(PixelAt(250, h - 90), red.Modulate(cache.tint)));
}

TEST_F(SpriteCacheTest, TheBudgetGrowsWithTheScreen) {
    // A frame of a big board takes about three screens of pieces; a fixed budget would make a large
    // screen paint again every frame what it dropped the frame before.
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{540, 960}, Case{1440, 2560}}) {
        app::AppOptions o;
        o.levelNumber = 40;
        o.windowWidth = c.w;
        o.windowHeight = c.h;
        OpenApp(o);
        RunFrames(30);
        const app::SpriteCache& sprites = app_->sceneRenderer().sprites();
        EXPECT_GE(sprites.budget(), std::size_t{48} << 20);
        EXPECT_GE(sprites.budget(), std::size_t(c.w) * c.h * 4 * 5) << c.w;
        const std::uint64_t painted = sprites.painted();
        app_->Frame(0.0f, false);
        app_->Frame(0.0f, false);
        EXPECT_EQ(sprites.painted(), painted) << "the same frame again is all copies at " << c.w;
    }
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
        scene.useSpriteCache = app_->uiRenderer().useSpriteCache = false;
        app_->Frame(0.0f, false);
        const std::vector<Uint8> direct = ReadFrame(*app_);
        const FrameDifference d = Compare(cached, direct, app_->pixelWidth(), app_->pixelHeight());
        ExpectAlike(d, "level " + std::to_string(c.level));
        std::printf("level %d at %dx%d: mean difference %.3f, %.3f%% of pixels far apart, worst block %.1f\n",
                    c.level, c.w, c.h, d.mean, 100.0 * d.farShare, d.worstBlock);
    }
}

TEST_F(SpriteCacheTest, WhilePlayingTheCachedFramesStayTheDirectOnes) {
    // The first level: cats walk to the crate, jump in, the lid closes and the crate goes. Then again
    // as a renderer on the GPU draws it, where a piece seen once is drawn as its shapes.
    for (const bool shapesFirst : {false, true}) {
        SCOPED_TRACE(shapesFirst ? "shapes first" : "painted at once");
        PlayTheFirstLevelComparingFrames(shapesFirst);
        const app::SpriteCache& sprites = app_->sceneRenderer().sprites();
        EXPECT_EQ(sprites.drawnAsShapes() > 0, shapesFirst);
        EXPECT_GT(sprites.painted(), 0u);
    }
}

void SpriteCacheTest::PlayTheFirstLevelComparingFrames(bool shapesFirst) {
    app::AppOptions o;
    o.levelNumber = 1;  // a second round starts where the first one left the player
    OpenApp(o);
    app_->sceneRenderer().sprites().shapesFirst = app_->uiRenderer().sprites().shapesFirst = shapesFirst;
    RunFrames(3);
    auto cats = app_->runtime().FindObjectsOfType<game::Cat>();
    auto boxes = app_->runtime().FindObjectsOfType<game::Box>();
    ASSERT_FALSE(cats.empty());
    ASSERT_EQ(boxes.size(), 1u);
    auto click = [&](engine::Vec3 world) {
        const engine::Vec3 at = engine::Camera::main(app_->runtime())->WorldToScreenPoint(world);
        PushClick(int(at.x), app_->pixelHeight() - int(at.y));
        RunFrames(2);
    };
    int frame = 0;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            RunFrames(1);
            if (frame % 6 == 0)
                ExpectAlike(CachedAgainstDirect(), "frame " + std::to_string(frame));
        }
    };
    for (game::Cat* cat : cats) {
        click(cat->transform()->position() + engine::Vec3(0, 0.35f, 0));
        click(boxes[0]->transform()->position() + engine::Vec3(0, 0.4f, 0));
        ASSERT_TRUE(cat->IsLocked());
        play(40);
    }
    play(90);
    EXPECT_TRUE(app_->runtime().FindObjectsOfType<game::Box>().empty()) << "the crate went";
}

// A batch paints its pieces together, on helper threads, and draws what came in between (the board, a
// walking cat) in its place: the frame is, pixel for pixel, the one painted piece by piece. Level 40's
// first frame (a big board under fog, every piece new) and the first level while a cat walks past the
// crate's pieces, each from an empty cache.
TEST_F(SpriteCacheTest, PiecesPaintedTogetherOnThreadsGiveTheFramePaintedPieceByPiece) {
    for (const int level : {40, 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        app::AppOptions o;
        o.levelNumber = level;
        OpenApp(o);
        RunFrames(2);
        if (level == 1) {
            auto cats = app_->runtime().FindObjectsOfType<game::Cat>();
            auto boxes = app_->runtime().FindObjectsOfType<game::Box>();
            ASSERT_FALSE(cats.empty());
            ASSERT_FALSE(boxes.empty());
            for (engine::Vec3 world : {cats[0]->transform()->position() + engine::Vec3(0, 0.35f, 0),
                                       boxes[0]->transform()->position() + engine::Vec3(0, 0.4f, 0)}) {
                const engine::Vec3 at = engine::Camera::main(app_->runtime())->WorldToScreenPoint(world);
                PushClick(int(at.x), app_->pixelHeight() - int(at.y));
                RunFrames(2);
            }
            RunFrames(6);
            ASSERT_TRUE(cats[0]->IsLocked()) << "on its way";
        }
        app::SpriteCache& sprites = app_->sceneRenderer().sprites();
        auto frame = [&](bool batching, int threads) {
            sprites.batching = batching;
            sprites.paintThreads = threads;
            app_->sceneRenderer().DropTextures();
            app_->Frame(0.0f, false);
            return ReadFrame(*app_);
        };
        const std::vector<Uint8> oneByOne = frame(false, 1);
        const std::uint64_t before = sprites.paintedInBatches(), helped = sprites.paintedByHelpers();
        for (const int threads : {1, 4}) {
            const std::vector<Uint8> together = frame(true, threads);
            ASSERT_EQ(together.size(), oneByOne.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < together.size(); i += 4)
                differing += !std::equal(&together[i], &together[i] + 3, &oneByOne[i]);
            EXPECT_EQ(differing, 0u) << threads << " threads";
        }
        EXPECT_GT(sprites.paintedInBatches(), before) << "the pieces went through batches";
        if (level == 40) {
            EXPECT_GT(sprites.paintedByHelpers(), helped) << "and helper threads painted some";
        }
        sprites.batching = true;
    }
}

TEST_F(SpriteCacheTest, IdleCatsUnderFogStayTheDirectOnes) {
    // Level 40 under its sunset fog: idle cats turn their heads, breathe and wag in pieces keyed by
    // their rows.
    app::AppOptions o;
    o.levelNumber = 40;
    o.windowWidth = 540;
    o.windowHeight = 960;
    for (const bool shapesFirst : {false, true}) {
        SCOPED_TRACE(shapesFirst ? "shapes first" : "painted at once");
        OpenApp(o);
        app_->sceneRenderer().sprites().shapesFirst = app_->uiRenderer().sprites().shapesFirst = shapesFirst;
        for (int i = 0; i < 14; ++i) {
            RunFrames(i == 0 ? 1 : 25);  // from the first frame, while every piece is new
            ExpectAlike(CachedAgainstDirect(), "after " + std::to_string(1 + 25 * i) + " frames");
        }
    }
}

TEST_F(SpriteCacheTest, ABlinkingHintAndItsEndStayTheDirectFrames) {
    app::AppOptions o;
    o.levelNumber = 40;
    OpenApp(o);
    RunFrames(60);
    game::Cat* cat = app_->runtime().FindObjectsOfType<game::Cat>().front();
    game::Box* box = app_->runtime().FindObjectsOfType<game::Box>().front();
    cat->BlinkHint(false, 5.0f);
    box->BlinkHint(false, 5.0f);
    for (int i = 0; i < 8; ++i) {
        RunFrames(5);
        ExpectAlike(CachedAgainstDirect(), "blink frame " + std::to_string(5 * (i + 1)));
    }
    cat->BlinkHint(true, 0);
    box->BlinkHint(true, 0);
    RunFrames(30);
    ExpectAlike(CachedAgainstDirect(), "after the blink");
}

TEST_F(SpriteCacheTest, AResizedWindowIsDrawnAfreshAtItsNewSize) {
    app::AppOptions o;
    o.levelNumber = 12;
    o.windowWidth = 540;
    o.windowHeight = 960;
    OpenApp(o);
    RunFrames(60);
    ExpectAlike(CachedAgainstDirect(), "before");
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{720, 1280}, Size{960, 540}, Size{540, 960}}) {
        SDL_SetWindowSize(app_->window(), size.w, size.h);
        RunFrames(30);  // the camera reframes
        ASSERT_EQ(app_->pixelWidth(), size.w);
        ASSERT_EQ(app_->pixelHeight(), size.h);
        ExpectAlike(CachedAgainstDirect(), std::to_string(size.w) + "x" + std::to_string(size.h));
    }
}

TEST_F(SpriteCacheTest, AfterARenderDeviceResetEveryPieceIsPaintedAgain) {
    app::AppOptions o;
    o.levelNumber = 12;
    OpenApp(o);
    RunFrames(60);
    app_->Frame(0.0f, false);
    const std::vector<Uint8> before = ReadFrame(*app_);
    const app::SpriteCache& sprites = app_->sceneRenderer().sprites();
    ASSERT_GT(sprites.size(), 10u);
    ASSERT_GT(app_->textRenderer().cached(), 0u);
    const app::SpriteCache& pictures = app_->uiRenderer().sprites();
    ASSERT_GT(pictures.size(), 0u) << "the buttons are cached";
    for (Uint32 type : {Uint32(SDL_RENDER_TARGETS_RESET), Uint32(SDL_RENDER_DEVICE_RESET)}) {
        SDL_Event reset{};
        reset.type = type;
        SDL_PushEvent(&reset);
        app_->HandleEvents();
        EXPECT_EQ(sprites.size(), 0u) << type;
        EXPECT_EQ(app_->textRenderer().cached(), 0u) << type;
        EXPECT_EQ(pictures.size(), 0u) << type;
        // The first frame draws the background directly (it is new), the second through its piece.
        const std::uint64_t painted = sprites.painted();
        app_->Frame(0.0f, false);
        app_->Frame(0.0f, false);
        EXPECT_EQ(sprites.painted() - painted, sprites.size()) << "every piece drawn is new";
        EXPECT_GT(sprites.size(), 10u);
        EXPECT_GT(app_->textRenderer().cached(), 0u);
        EXPECT_GT(pictures.size(), 0u);
        EXPECT_TRUE(ReadFrame(*app_) == before) << "the same frame again";
    }
}

}  // namespace
}  // namespace app_testing
