// The desktop program with its sound output (no screenshot asked for, so not headless): the output opens
// on its own thread, goes in at the start of a frame once it is open, and the music, started on the
// silent device or on the output, whichever is there when its catalogue has been read, goes on on it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "app/game_app.hpp"
#include "engine/audio/audio_system.hpp"
#include "game/audio/music_system.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(DesktopAudioTest, TheMusicGoesOnOnTheOutputOnceItIsOpen) {
    testing_support::TempDir dir;
    app::AppOptions options;
    options.dataDir = dir.path();
    options.assetsDir = CATNAP_TEST_ASSETS_DIR;
    app::GameApp app(options);
    ASSERT_TRUE(app.Open()) << app.error();
    ASSERT_FALSE(app.headless());
    auto device = [&] { return std::string(engine::AudioSystem::Of(app.runtime()).device().name()); };
    auto warned = [&] {
        for (const auto& n : app.messages().history()) {
            if (n.text.rfind("Audio: ", 0) == 0)
                return true;
        }
        return false;
    };
    // A bound on the frames, not a time that is checked: the opening ends, with a device or a warning,
    // and the music's catalogue is read on a thread of its own meanwhile.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto opening = [&] { return device() == "null" && !warned(); };
    auto noMusic = [] { return game::MusicSystem::Instance()->sources().empty(); };
    ASSERT_NE(game::MusicSystem::Instance(), nullptr);
    int frames = 0;
    while ((opening() || noMusic()) && std::chrono::steady_clock::now() < giveUp) {
        app.HandleEvents();
        app.Frame(1.0f / 60);
        ++frames;
        SDL_Delay(1);
    }
    ASSERT_GE(frames, 1);
    if (device() == "null") {
        EXPECT_TRUE(warned()) << "no output, and no word of it";
    } else {
        EXPECT_EQ(device(), "OpenAL");
    }
    app.Frame(1.0f / 60);
    ASSERT_NE(game::MusicSystem::GetSource("Background"), nullptr);
    EXPECT_TRUE(game::MusicSystem::GetSource("Background")->isPlaying());
    // The output is opened once: later frames keep the device they were given (long enough for
    // another opening to have finished and been put in).
    const engine::AudioDevice* given = &engine::AudioSystem::Of(app.runtime()).device();
    for (int i = 0; i < 60; ++i) {
        app.HandleEvents();
        app.Frame(1.0f / 60);
        SDL_Delay(2);
    }
    EXPECT_EQ(&engine::AudioSystem::Of(app.runtime()).device(), given) << "the output was opened again";
}

}  // namespace
