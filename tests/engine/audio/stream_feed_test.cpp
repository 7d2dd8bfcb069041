// Streaming a clip in blocks: the blocks join up to exactly the file's samples on the decoder thread
// and inline, a looping feed starts over at the end, and a file gone missing ends the feed with a
// reason that names it.
#include "engine/audio/stream_feed.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/audio_files.hpp"
#include "support/runtime_fixture.hpp"

using engine::AudioClip;
using engine::StreamFeed;
using testing_support::TempDir;

namespace {

/// Every block of a feed until it ends (waiting for the decoder thread), or `maxBlocks` blocks.
std::vector<float> Drain(StreamFeed& feed, std::size_t maxBlocks = 100) {
    // The same block buffer goes into every Next call, and its contents are appended only when the
    // call returns true, so nothing left in it after a false return reaches the result.
    std::vector<float> all, block;
    std::size_t blocks = 0;
    // A decoder thread that never delivers would otherwise hang the test. After 20 seconds the
    // loop gives up and returns what it has, and the caller's comparison fails instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A looping feed does not end by itself, so maxBlocks is what stops it. Only delivered blocks
    // count towards it, not calls that returned false.
    while (blocks < maxBlocks && !feed.ended() && std::chrono::steady_clock::now() < deadline) {
        if (feed.Next(block)) {
            all.insert(all.end(), block.begin(), block.end());
            ++blocks;
        } else {
            // False means "no block yet" in both modes: the thread may still be decoding, or an
            // inline feed may have done only one slice of the block.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return all;
}

std::shared_ptr<AudioClip> Streamed(const std::filesystem::path& file) {
    std::string error;
    auto clip = AudioClip::OpenStreamed(file, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

}  // namespace

TEST(StreamFeedTest, BlocksJoinUpToTheFileOnTheThreadAndInline) {
    TempDir dir;
    const auto file = dir.path() / "song.wav";
    ASSERT_TRUE(testing_support::WriteToneWav(file, 0.6, 22050, 2));  // more than one block
    std::string error;
    const auto whole = AudioClip::Load(file, error);
    ASSERT_TRUE(whole) << error;
    const auto clip = Streamed(file);
    // The EXPECT inside Streamed records a failure but does not stop this test, so a null clip has
    // to be caught here before it is dereferenced.
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->streamed());
    EXPECT_TRUE(clip->samples().empty()) << "the header alone is read";
    EXPECT_EQ(clip->frames(), whole->frames());
    EXPECT_EQ(clip->channels(), 2);
    // Both modes share one clip, so the second feed must start from the first sample even though
    // the first feed has already run to the end.
    for (bool background : {false, true}) {
        StreamFeed feed(clip, false, background);
        EXPECT_EQ(Drain(feed), whole->samples()) << (background ? "thread" : "inline");
        EXPECT_TRUE(feed.ended());
        EXPECT_TRUE(feed.error().empty()) << feed.error();
    }
}

TEST(StreamFeedTest, InlineEachNextDecodesASliceAndABlockComesWhole) {
    const auto clip = testing_support::ToneClip(1.0, 44100, 2);
    StreamFeed feed(clip, false, false);
    // Division rounded up: a block of 10 frames and slices of 4 would need (10 + 3) / 4 = 3 calls,
    // the last one decoding only 2 frames.
    const int calls = (StreamFeed::kBlockFrames + StreamFeed::kSliceFrames - 1) / StreamFeed::kSliceFrames;
    std::vector<float> block;
    // Starting at 1 leaves out the final call: with 3 calls needed, the first two must return
    // false and the third, after the loop, delivers the block.
    for (int i = 1; i < calls; ++i) {
        ASSERT_FALSE(feed.Next(block)) << "slice " << i << " of the first block";
        ASSERT_FALSE(feed.ended());
    }
    ASSERT_TRUE(feed.Next(block));
    ASSERT_EQ(block.size(), 2u * StreamFeed::kBlockFrames);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), clip->samples().begin()));
}

TEST(StreamFeedTest, ALoopingFeedStartsOverAtTheEnd) {
    TempDir dir;
    const auto file = dir.path() / "short.wav";
    ASSERT_TRUE(testing_support::WriteToneWav(file, 0.1, 22050, 1));  // shorter than a block
    std::string error;
    const auto whole = AudioClip::Load(file, error);
    ASSERT_TRUE(whole) << error;
    const std::vector<float>& s = whole->samples();
    for (bool background : {false, true}) {
        StreamFeed feed(Streamed(file), true, background);
        const std::vector<float> got = Drain(feed, 2);
        ASSERT_EQ(got.size(), 2u * StreamFeed::kBlockFrames);
        // The modulo wraps the index as the loop does: if s held 2205 samples, i = 2231 would have
        // to equal s[26]. A step of 97 samples the blocks instead of comparing every value.
        for (std::size_t i = 0; i < got.size(); i += 97)
            ASSERT_EQ(got[i], s[i % s.size()]) << "sample " << i;
        EXPECT_FALSE(feed.ended());
    }
}

TEST(StreamFeedTest, AClipFromMemoryFeedsItsSamples) {
    const auto clip = testing_support::ToneClip(0.3, 48000, 1);
    StreamFeed feed(clip, false, false);
    EXPECT_EQ(Drain(feed), clip->samples());
}

TEST(StreamFeedTest, AFileGoneMissingEndsTheFeedAndIsNamed) {
    TempDir dir;
    const auto file = dir.path() / "gone.wav";
    ASSERT_TRUE(testing_support::WriteToneWav(file, 0.1, 22050, 1));
    const auto clip = Streamed(file);
    // The clip is opened while the file still exists, so the failure shows up in the feed and not
    // in OpenStreamed.
    std::filesystem::remove(file);
    for (bool background : {false, true}) {
        // Looping is on to show that a failed read ends even a feed that would otherwise start
        // over.
        StreamFeed feed(clip, true, background);
        EXPECT_TRUE(Drain(feed).empty());
        // Drain also returns nothing when it times out, so this check tells a feed that ended from
        // one that merely stalled.
        EXPECT_TRUE(feed.ended());
        EXPECT_NE(feed.error().find("gone.wav"), std::string::npos) << feed.error();
    }
}
