// Loading clips from files: formats, channel layouts, and errors that name the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// A FIFO or a device where a sound should be is refused at once (libsndfile would block or read on
// without end), both for clips read whole and for streamed ones.
TEST(AudioClipTest, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
    TempDir dir;
    const auto fifo = dir.path() / "fifo.wav";
    ::mkfifo(fifo.c_str(), 0600);
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {dir.path(), "is a folder, not a regular file"},
    };
    for (const auto& [file, reason] : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::Load(file, error));
        EXPECT_EQ(error, "cannot open " + file.string() + ": " + reason);
        EXPECT_FALSE(AudioClip::OpenStreamed(file, error));
        EXPECT_EQ(error, "cannot open " + file.string() + ": " + reason);
    }
}
