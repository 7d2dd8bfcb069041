// Loading clips from files: formats, channel layouts, and errors that name the file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_clip.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using engine::AudioClip;
using testing_support::TempDir;

TEST(AudioClipTest, LoadsMonoAndStereoWav) {
    TempDir dir;
    for (int channels : {1, 2}) {
        const auto file = dir.path() / ("tone_" + std::to_string(channels) + ".wav");
        ASSERT_TRUE(testing_support::WriteToneWav(file, 0.25, 22050, channels));
        std::string error;
        auto clip = AudioClip::Load(file, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "tone_" + std::to_string(channels));
        EXPECT_EQ(clip->channels(), channels);
        EXPECT_EQ(clip->sampleRate(), 22050);
        EXPECT_EQ(clip->frames(), 5513);
        EXPECT_NEAR(clip->length(), 0.25, 1e-3);
        EXPECT_NEAR(testing_support::Peak(clip->samples()), 0.5f, 0.01f);
    }
}

TEST(AudioClipTest, LoadsTheShippedOggMusic) {
    const std::filesystem::path file =
        std::filesystem::path(CATNAP_TEST_ASSETS_DIR) / "audio/music/meadow_loop.ogg";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "no music in assets";
    std::string error;
    auto clip = AudioClip::Load(file, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GT(clip->length(), 1.0);
    EXPECT_GT(testing_support::Peak(clip->samples()), 0.01f);
}

TEST(AudioClipTest, MissingOrDamagedFilesAreNamedInTheError) {
    TempDir dir;
    const auto missing = dir.path() / "nowhere.wav";
    const auto damaged = dir.path() / "damaged.wav";
    std::ofstream(damaged) << "RIFF this is not really a wave file";
    for (const auto& file : {missing, damaged}) {
        std::string error;
        EXPECT_FALSE(AudioClip::Load(file, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
}
