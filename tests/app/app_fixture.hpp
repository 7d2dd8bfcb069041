// Runs the real desktop program headless (dummy video driver, software renderer, null audio) in a
// fresh data directory, and reads back the pixels it drew.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "support/temp_dir.hpp"

namespace app_testing {

class AppTest : public ::testing::Test {
protected:
    /// Opens the app with these options; a data directory and a screenshot file of the test's own
    /// are filled in when left empty (the screenshot path is what makes the app headless).
    void OpenApp(app::AppOptions options = {});
    /// Runs `frames` frames of 1/60 s, handling queued SDL events before each.
    void RunFrames(int frames);
    /// The colour drawn at SDL pixel (x, y) by the last frame.
    SDL_Color PixelAt(int x, int y);
    /// Pushes a left-button click at a window point (SDL coordinates, origin top-left).
    static void PushClick(int x, int y);
    /// One press of `key`, and a frame to take it.
    void PressKey(SDL_Keycode key);
    /// Adds the debug panel action "PlayNext", counting its runs in `runs`, and records every finger
    /// that reaches the game's input in `taps`.
    void AddDebugActionAndWatchTaps(int& runs, std::vector<engine::Vec2>& taps);

    testing_support::TempDir dir_;
    std::unique_ptr<app::GameApp> app_;
};

/// Sum of absolute channel differences.
int ColorDistance(SDL_Color a, SDL_Color b);

/// The whole frame `game` last drew, RGBA, row by row.
std::vector<Uint8> ReadFrame(app::GameApp& game);

}  // namespace app_testing
