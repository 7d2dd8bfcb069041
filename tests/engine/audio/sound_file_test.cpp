// The two sound file readers: libvorbisfile alone (the browser's) must decode Ogg Vorbis exactly as
// libsndfile (the desktop's) does, block by block and after a rewind, and refuse what it cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/sndfile/sndfile_sound_file.hpp"
#include "engine/audio/vorbis/vorbis_sound_file.hpp"
#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using engine::SoundFile;
using testing_support::TempDir;

namespace {

// Compares decoded samples between two readers, or between a whole file and a shortened one. Files
// are written to a temporary directory, opened through one of the readers, read to the end in
// blocks of a chosen size and compared sample by sample. Samples are interleaved floats, while
// block sizes and file lengths count frames, so sizes are multiplied by the channel count
// throughout. Reading moves a reader forward, so it must be rewound before it is read again.
std::vector<float> ReadAll(SoundFile& sound, std::int64_t block) {
    std::vector<float> all;
    std::vector<float> chunk(static_cast<std::size_t>(block) * sound.format().channels);
    // Read returns the number of frames it delivered, and 0 ends the loop. A short block adds only
    // its n * channels samples, so old data at the end of the chunk is not copied.
    while (const std::int64_t n = sound.Read(chunk.data(), block))
        all.insert(all.end(), chunk.begin(), chunk.begin() + n * sound.format().channels);
    return all;
}

// Compares only the length both have in common, and gives 0 if either is empty. Callers therefore
// check the sizes separately; the cut-file test relies on this to compare a beginning with the
// whole.
float LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

std::unique_ptr<SoundFile> Open(const std::filesystem::path& file, bool vorbis) {
    std::string reason;
    auto sound =
        vorbis ? engine::OpenVorbisSoundFile(file, reason) : engine::OpenSndfileSoundFile(file, reason);
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded here and null is returned; callers assert on the result before using it.
    EXPECT_TRUE(sound) << file << ": " << reason;
    return sound;
}

}  // namespace

TEST(SoundFileTest, VorbisReaderDecodesAsLibsndfileDoes) {
    TempDir dir;
    const auto mono = dir.path() / "mono.ogg";
    const auto stereo = dir.path() / "stereo.ogg";
    ASSERT_TRUE(testing_support::WriteToneOgg(mono, 0.5, 22050, 1));
    ASSERT_TRUE(testing_support::WriteToneOgg(stereo, 0.7, 44100, 2));
    std::vector<std::filesystem::path> files{mono, stereo};
    const auto song = std::filesystem::path(CATNAP_TEST_ASSETS_DIR) / "audio/music/meadow_loop.ogg";
    // The game's own song is an extra case, used only where the asset is present.
    if (std::filesystem::exists(song))
        files.push_back(song);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        auto reference = Open(file, false);
        auto vorbis = Open(file, true);
        ASSERT_TRUE(reference && vorbis);
        EXPECT_EQ(vorbis->format().channels, reference->format().channels);
        EXPECT_EQ(vorbis->format().sampleRate, reference->format().sampleRate);
        EXPECT_EQ(vorbis->format().frames, reference->format().frames);
        const auto expected = ReadAll(*reference, 1 << 16);
        ASSERT_EQ(expected.size(),
                  static_cast<std::size_t>(reference->format().frames) * reference->format().channels);
        if (reference->format().channels == 2) {
            std::vector<float> left, right;
            // Takes the interleaved samples apart into channels. If both were alike, a reader that
            // swapped left and right would still match the reference.
            for (std::size_t i = 0; i + 1 < expected.size(); i += 2) {
                left.push_back(expected[i]);
                right.push_back(expected[i + 1]);
            }
            ASSERT_GT(LargestDifference(left, right), 0.1f) << "the channels must differ to show their order";
        }
        // Odd block sizes cross the decoder's own packets at every offset.
        for (std::int64_t block : {std::int64_t{1} << 20, std::int64_t{997}, std::int64_t{1}}) {
            // Reading frame by frame is slow on a long file. The written tones hold about 11000
            // and 62000 samples and stay under the limit, so only the song can be skipped.
            if (block == 1 && expected.size() > 100000)
                continue;
            // The same reader serves each block size, so a rewind that kept old decoder state
            // would show up as a difference in the next pass.
            ASSERT_TRUE(vorbis->Rewind()) << vorbis->error();
            const auto got = ReadAll(*vorbis, block);
            EXPECT_EQ(got.size(), expected.size()) << "block " << block;
            EXPECT_LE(LargestDifference(got, expected), 1e-6f) << "block " << block;
            // Running into the end of the file must not count as an error.
            EXPECT_EQ(vorbis->error(), "");
        }
    }
}

TEST(SoundFileTest, VorbisReaderRefusesWhatIsNotOggVorbis) {
    TempDir dir;
    const auto wav = dir.path() / "tone.wav";
    ASSERT_TRUE(testing_support::WriteToneWav(wav, 0.1));
    const auto empty = dir.path() / "empty.ogg";
    std::ofstream(empty).close();
    const auto text = dir.path() / "text.ogg";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // reader opens it. It starts with the marker of a real Ogg page, so looking at the first four
    // bytes is not enough to refuse it.
    std::ofstream(text) << "OggS but not really";
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {wav, "not an Ogg Vorbis file"},
        {empty, "not an Ogg Vorbis file"},
        {text, "not an Ogg Vorbis file"},
        {dir.path() / "missing.ogg", "No such file or directory"},
    };
    for (const auto& [file, reason] : cases) {
        std::string got;
        EXPECT_FALSE(engine::OpenVorbisSoundFile(file, got)) << file;
        EXPECT_EQ(got, reason) << file;
    }
}

// A file cut short (a download that stopped) is refused, or gives the frames it still holds, the same
// as the whole file's, and no more than it says it has.
TEST(SoundFileTest, VorbisReaderReadsACutFileAsFarAsItGoes) {
    TempDir dir;
    const auto whole = dir.path() / "whole.ogg";
    ASSERT_TRUE(testing_support::WriteToneOgg(whole, 1.0, 22050, 2));
    auto reference = Open(whole, true);
    ASSERT_TRUE(reference);
    // Read by the same decoder as the cut files, so a difference can come only from the cut.
    const auto expected = ReadAll(*reference, 4096);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int opened = 0;
    // From an eighth of the file up to all but its last 7 bytes, so both an early and a very late
    // end are tried.
    for (std::size_t cut : {bytes.size() / 8, bytes.size() / 3, bytes.size() / 2, bytes.size() - 7}) {
        const auto file = dir.path() / ("cut_" + std::to_string(cut) + ".ogg");
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(cut));
        std::string reason;
        auto sound = engine::OpenVorbisSoundFile(file, reason);
        // Refusing a cut file is allowed, but only with a reason given.
        if (!sound) {
            EXPECT_NE(reason, "") << cut;
            continue;
        }
        ++opened;
        const auto got = ReadAll(*sound, 1000);
        // Times 2 for the stereo samples: the reader must not deliver more frames than its format
        // announces.
        EXPECT_LE(got.size(), static_cast<std::size_t>(sound->format().frames) * 2) << cut;
        // Even the loss of 7 bytes leaves the last Ogg page incomplete, so some samples must be
        // missing.
        EXPECT_LT(got.size(), expected.size()) << cut;
        EXPECT_LE(LargestDifference(got, expected), 1e-6f) << cut;
    }
    // If each cut were refused, the comparisons above would never run and the test would pass
    // without checking a sample.
    EXPECT_GT(opened, 0) << "a file cut late still opens";
}
