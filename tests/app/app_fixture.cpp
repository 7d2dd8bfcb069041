// The headless app fixture.
#include "app_fixture.hpp"

#include <cstdlib>

#include "engine/debug_panel.hpp"

namespace app_testing {

// Starts the app on dummy drivers, feeds it made-up SDL events and reads back the pixels it drew.
// OpenApp comes first, since the frame and pixel helpers work through app_. A pushed event waits
// in SDL's queue until a frame handles it: PressKey runs that frame itself, PushClick leaves it to
// the caller.
void AppTest::OpenApp(app::AppOptions options) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (options.dataDir.empty())
        options.dataDir = dir_.path() / "data";
    if (options.screenshot.empty())
        options.screenshot = dir_.path() / "shot.png";
    if (options.assetsDir.empty())
        options.assetsDir = app::DefaultAssetsDir();
    app_ = std::make_unique<app::GameApp>(options);
    ASSERT_TRUE(app_->Open()) << app_->error();
}

void AppTest::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        app_->HandleEvents();
        app_->Frame(1.0f / 60.0f, false);
    }
}

SDL_Color AppTest::PixelAt(int x, int y) {
    Uint32 pixel = 0;
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(app_->renderer(), &r, SDL_PIXELFORMAT_RGBA32, &pixel, 4), 0)
        << SDL_GetError();
    // RGBA32 names a byte order, not a bit layout, so b[0] is red on little- and big-endian
    // machines alike.
    const auto* b = reinterpret_cast<const Uint8*>(&pixel);
    return {b[0], b[1], b[2], b[3]};
}

std::vector<Uint8> ReadFrame(app::GameApp& game) {
    // The cast comes first so that the whole product is computed in size_t.
    std::vector<Uint8> pixels(std::size_t(game.pixelWidth()) * game.pixelHeight() * 4);
    EXPECT_EQ(SDL_RenderReadPixels(game.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                   game.pixelWidth() * 4),
              0)
        << SDL_GetError();
    return pixels;
}

void AppTest::PushClick(int x, int y) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.clicks = 1;
    down.button.x = x;
    down.button.y = y;
    SDL_PushEvent(&down);
    // Copying the press keeps the release at the same point and button.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    SDL_PushEvent(&up);
}

void AppTest::PressKey(SDL_Keycode key) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = key;
    SDL_PushEvent(&press);
    RunFrames(1);
}

void AppTest::AddDebugActionAndWatchTaps(int& runs, std::vector<engine::Vec2>& taps) {
    // Both lambdas hold references, so `runs` and `taps` must outlive every later frame.
    app_->runtime().Service<engine::DebugPanel>().Add("PlayNext", [&runs] { ++runs; });
    app_->runtime().input().onFingerDown.Subscribe(
        [&taps](const engine::Finger& f) { taps.push_back(f.screenPosition); });
}

// Alpha is left out, so the range is 0 to 765.
int ColorDistance(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace app_testing
