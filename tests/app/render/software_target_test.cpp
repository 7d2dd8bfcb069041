// The game's own filler on whole frames: a level drawn with it (the sprite cache's pieces painted by it,
// the rest filled straight into the window's pixels) is, pixel for pixel, the frame drawn with every
// shape through SDL, with the cache and without it, fog and all; and a renderer that is not drawing
// the plain way on its window is left to SDL.
#include "app/render/software_target.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/render/draw_list.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/ui_renderer.hpp"
#include "app_fixture.hpp"

namespace app_testing {
namespace {

class SoftwareTargetTest : public AppTest {
protected:
    void TearDown() override { app::DrawList::ownFiller = true; }

    /// The frame now (no time passing), drawn from an empty cache.
    std::vector<Uint8> Frame(bool ownFiller, bool cached) {
        app::DrawList::ownFiller = ownFiller;
        app_->sceneRenderer().useSpriteCache = app_->uiRenderer().useSpriteCache = cached;
        app_->sceneRenderer().DropTextures();
        app_->uiRenderer().DropTextures();
        app_->Frame(0.0f, false);
        app_->Frame(0.0f, false);  // the background and the pictures are painted once they stay
        return ReadFrame(*app_);
    }
};

TEST_F(SoftwareTargetTest, ALevelDrawnWithTheGamesFillerIsTheFrameSdlDraws) {
    // Level 1 has the tutorial hand over the board; level 40 is a big board under fog.
    for (const int level : {1, 40}) {
        app::AppOptions o;
        o.levelNumber = level;
        OpenApp(o);
        RunFrames(30);  // the level is in, cats idle
        for (const bool cached : {true, false}) {
            const std::vector<Uint8> sdl = Frame(false, cached);
            const std::vector<Uint8> own = Frame(true, cached);
            std::size_t differing = 0;
            for (std::size_t i = 0; i < own.size(); i += 4)
                differing += own[i] != sdl[i] || own[i + 1] != sdl[i + 1] || own[i + 2] != sdl[i + 2];
            EXPECT_EQ(differing, 0u) << "level " << level
                                     << (cached ? ", through the cache" : ", shape by shape");
        }
    }
}

TEST_F(SoftwareTargetTest, OnlyTheWindowsOwnPlainDrawingIsTaken) {
    OpenApp();
    SDL_Renderer* r = app_->renderer();
    app::PixelCanvas canvas;
    ASSERT_TRUE(app::SoftwareTarget::Open(r, canvas));
    EXPECT_EQ(canvas.width, app_->pixelWidth());
    EXPECT_EQ(canvas.height, app_->pixelHeight());
    // A viewport, a clip or a scale of its own: SDL's own drawing knows what they mean.
    const SDL_Rect part{10, 10, 50, 50};
    SDL_RenderSetClipRect(r, &part);
    EXPECT_FALSE(app::SoftwareTarget::Open(r, canvas));
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetViewport(r, &part);
    EXPECT_FALSE(app::SoftwareTarget::Open(r, canvas));
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetScale(r, 2.0f, 2.0f);
    EXPECT_FALSE(app::SoftwareTarget::Open(r, canvas));
    SDL_RenderSetScale(r, 1.0f, 1.0f);
    // Drawing into a texture, and a software renderer of a surface rather than a window.
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 32, 32);
    ASSERT_NE(t, nullptr);
    SDL_SetRenderTarget(r, t);
    EXPECT_FALSE(app::SoftwareTarget::Open(r, canvas));
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(t);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* onSurface = SDL_CreateSoftwareRenderer(s);
    EXPECT_FALSE(app::SoftwareTarget::Open(onSurface, canvas));
    SDL_DestroyRenderer(onSurface);
    SDL_FreeSurface(s);
    EXPECT_TRUE(app::SoftwareTarget::Open(r, canvas));
}

}  // namespace
}  // namespace app_testing
