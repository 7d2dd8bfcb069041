// The window as the player left it: kept when a session ends, taken at the next start where the
// command line leaves it open, and a damaged kept value passed over.
#include "app/platform/window_memory.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/app_options.hpp"
#include "app/game_app.hpp"
#include "engine/preference_store.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(WindowMemory, RecallTakesWhatTheCommandLineLeavesOpen) {
    struct Case {
        const char* what;
        std::map<std::string, int> kept;
        app::AppOptions options;
        // From here on the fields are what the options must hold after the recall.
        int width, height;
        bool fullscreen;
    };
    app::AppOptions sized;
    sized.windowWidth = 300;
    sized.windowHeight = 400;
    sized.windowGiven = true;
    app::AppOptions full;
    full.fullscreen = true;
    // This and the next set one option each: a screenshot path or a frame limit alone is enough to
    // leave the kept window unused.
    app::AppOptions headless;
    headless.screenshot = "shot.png";
    app::AppOptions timing;
    timing.quitAfterFrames = 1;
    // All three values differ from what comes out with nothing kept, so taking any of them by
    // mistake would show.
    const std::map<std::string, int> kept{
        {"WindowWidth", 800}, {"WindowHeight", 600}, {"WindowFullscreen", 1}};
    // 540 x 960 is the result when nothing is kept. Width and height are taken as a pair: if one
    // is missing or out of range, both are passed over, as 800 with a height of 20000 gives 540 x
    // 960.
    const Case cases[] = {
        {"nothing kept", {}, {}, 540, 960, false},
        {"a kept window",
         {{"WindowWidth", 800}, {"WindowHeight", 600}, {"WindowFullscreen", 0}},
         {},
         800,
         600,
         false},
        {"kept in full screen", kept, {}, 800, 600, true},
        {"--window asks for a window of its size", kept, sized, 300, 400, false},
        {"--fullscreen with nothing kept", {}, full, 540, 960, true},
        {"headless runs keep their size", kept, headless, 540, 960, false},
        {"timing runs keep theirs", kept, timing, 540, 960, false},
        {"a width without a height", {{"WindowWidth", 800}}, {}, 540, 960, false},
        {"a damaged width", {{"WindowWidth", 0}, {"WindowHeight", 600}}, {}, 540, 960, false},
        {"a damaged height", {{"WindowWidth", 800}, {"WindowHeight", 20000}}, {}, 540, 960, false},
        {"full screen only where it is 1", {{"WindowFullscreen", 7}}, {}, 540, 960, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so that no key is left over from the case before.
        engine::PreferenceStore prefs;
        for (const auto& [key, value] : c.kept)
            prefs.SetInt(key, value);
        // RecallWindow changes the options in place, so it works on a copy of the const case.
        app::AppOptions options = c.options;
        app::RecallWindow(prefs, options);
        EXPECT_EQ(options.windowWidth, c.width);
        EXPECT_EQ(options.windowHeight, c.height);
        EXPECT_EQ(options.fullscreen, c.fullscreen);
    }
}

class WindowMemoryRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, leaves a driver already set in the environment alone. Otherwise
        // the dummy driver lets windows be made without a display.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // SDL counts the starts of a subsystem, so this quit balances the one start in SetUp.
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    testing_support::TempDir dir_;
};

TEST_F(WindowMemoryRoundTrip, RememberKeepsTheWindowAndSavesOnlyWhatChanged) {
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 700, 500, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const std::filesystem::path file = dir_.path() / engine::PreferenceStore::kFileName;
    {
        // Saving has to be finished when RememberWindow returns, because the file is looked for
        // straight after each call.
        engine::PreferenceStore prefs(dir_.path(), engine::PreferenceStore::SaveMode::Synchronous);
        app::RememberWindow(window, prefs);
        EXPECT_EQ(prefs.GetInt("WindowWidth"), 700);
        EXPECT_EQ(prefs.GetInt("WindowHeight"), 500);
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(prefs.GetInt("WindowFullscreen", -1), 0);
        ASSERT_TRUE(std::filesystem::exists(file)) << "saved";
        // With the file deleted, its return is the sign of a new save: an unchanged 700 x 500
        // leaves it gone, and 640 x 480 brings it back.
        std::filesystem::remove(file);
        app::RememberWindow(window, prefs);
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing saved";
        SDL_SetWindowSize(window, 640, 480);
        app::RememberWindow(window, prefs);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(prefs.GetInt("WindowWidth"), 640);
    }
    SDL_DestroyWindow(window);
    // The first store is gone by now, so a new one on the same folder shows what reached the file.
    engine::PreferenceStore reread(dir_.path());
    EXPECT_EQ(reread.GetInt("WindowWidth"), 640) << "on disk";
    EXPECT_EQ(reread.GetInt("WindowHeight"), 480);
}

TEST_F(WindowMemoryRoundTrip, TheGameOpensAsItWasLastClosed) {
    // OpenAL Soft's null backend needs no sound device. A value already set stays.
    setenv("ALSOFT_DRIVERS", "null", 0);
    app::AppOptions options;  // a player's session: a window, no screenshot
    // The three apps below share this folder, which is how the size of one session reaches the
    // next.
    options.dataDir = dir_.path();
    options.assetsDir = app::DefaultAssetsDir();
    {
        app::GameApp first(options);
        ASSERT_TRUE(first.Open()) << first.error();
        SDL_SetWindowSize(first.window(), 600, 700);
        // The quit is queued before Run, so the loop finds it and returns 0 instead of waiting for
        // a player. The window already has its new size, which is the one kept when the session
        // ends.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_EQ(first.Run(), 0);
    }
    auto sizeOf = [](const app::GameApp& app) {
        int w = 0, h = 0;
        SDL_GetWindowSize(app.window(), &w, &h);
        return std::pair{w, h};
    };
    {
        // This app is opened but not run, so the size read below is the one Open gave the window.
        app::GameApp second(options);
        ASSERT_TRUE(second.Open()) << second.error();
        EXPECT_EQ(sizeOf(second), (std::pair{600, 700}));
    }
    // 600 x 700 is still kept in the folder, and the given size has to win over it.
    options.windowWidth = 500;
    options.windowHeight = 800;
    options.windowGiven = true;
    app::GameApp sized(options);
    ASSERT_TRUE(sized.Open()) << sized.error();
    EXPECT_EQ(sizeOf(sized), (std::pair{500, 800})) << "--window wins";
}

}  // namespace
