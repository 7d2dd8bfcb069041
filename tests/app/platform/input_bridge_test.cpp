// SDL input turned into engine input: keys by their label, window points and touches into pixels.
#include "app/platform/input_bridge.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(InputBridge, KeysMapByTheirLabel) {
    // The cases use keycodes, which follow the keyboard layout, not scancodes, which name a
    // position. Caps Lock shows a key without a mapping coming out as Unknown.
    const std::pair<SDL_Keycode, engine::Key> cases[] = {
        {SDLK_r, engine::Key::R},
        {SDLK_x, engine::Key::X},
        {SDLK_m, engine::Key::M},
        {SDLK_LEFT, engine::Key::Left},
        {SDLK_RIGHT, engine::Key::Right},
        {SDLK_1, engine::Key::Digit1},
        {SDLK_2, engine::Key::Digit2},
        {SDLK_SPACE, engine::Key::Space},
        {SDLK_LSHIFT, engine::Key::LeftShift},
        {SDLK_p, engine::Key::P},
        {SDLK_F12, engine::Key::F12},
        {SDLK_CAPSLOCK, engine::Key::Unknown},
    };
    for (const auto& [code, key] : cases)
        EXPECT_EQ(app::KeyFromSdl(code), key) << SDL_GetKeyName(code);
}

TEST(InputBridge, HighDpiPointsBecomePixels) {
    app::InputBridge b;
    // 540 points span 1080 pixels, so each point is two pixels. SDL counts y from the top and the
    // engine from the bottom: (10, 20) becomes x = 20, y = 1920 - 40 = 1880.
    b.SetSizes(540, 960, 1080, 1920);
    const engine::Vec2 p = b.ToEngine(10, 20);
    EXPECT_FLOAT_EQ(p.x, 20);
    EXPECT_FLOAT_EQ(p.y, 1920 - 40);
    // Touches come as fractions of the window: 0.5 * 1080 = 540, and 1920 - 0.25 * 1920 = 1440.
    const engine::Vec2 t = b.TouchToEngine(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(t.x, 540);
    EXPECT_FLOAT_EQ(t.y, 1440);
}

}  // namespace
