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

namespace {

/// The Ogg page checksum: CRC-32 with the polynomial 0x04c11db7, neither input nor output reflected.
std::uint32_t OggChecksum(const std::string& page) {
    std::uint32_t crc = 0;
    for (unsigned char byte : page) {
        crc ^= std::uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

/// Makes the last page of an Ogg file claim `frames` frames (its granule position), checksum mended,
/// as a damaged file could: the decoder then reports that length before a sample is read.
void ClaimFrames(const std::filesystem::path& file, std::uint64_t frames) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t last = bytes.rfind("OggS");
    ASSERT_NE(last, std::string::npos);
    for (int i = 0; i < 8; ++i)
        bytes[last + 6 + i] = static_cast<char>((frames >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i)
        bytes[last + 22 + i] = 0;
    const std::uint32_t crc = OggChecksum(bytes.substr(last));
    for (int i = 0; i < 4; ++i)
        bytes[last + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// Samples are made for what decodes, not for the header's claim: a damaged file saying it holds 2^40
// frames used to ask for 8 TB at once and end the program.
TEST(AudioClipTest, AHeaderClaimingFarMoreFramesThanThereAreLoadsWhatIsThere) {
    TempDir dir;
    const auto file = dir.path() / "claims.ogg";
    // Long enough for a few pages: with one page of sound, the decoder would see through the claim.
    ASSERT_TRUE(testing_support::WriteToneOgg(file, 2.0, 48000, 2));
    ClaimFrames(file, std::uint64_t{1} << 40);
    std::string error;
    auto streamed = AudioClip::OpenStreamed(file, error);
    ASSERT_TRUE(streamed) << error;
    ASSERT_GT(streamed->frames(), std::int64_t{1} << 30) << "the damage is what the decoder reports";
    auto clip = AudioClip::Load(file, error);
    ASSERT_TRUE(clip) << error;
    // The last page no longer trims the final block, so up to one block of padding comes along.
    EXPECT_NEAR(clip->length(), 2.0, 0.05);
    EXPECT_NEAR(testing_support::Peak(clip->samples()), 0.5f, 0.05f);
}
