// Decoded blocks of a clip, ready to hand to the sound output as its buffers drain. Where threads
// exist, a decoder thread opens the file (for the music that is reading its codebooks, about a
// millisecond, in the frame that starts it otherwise) and keeps a few blocks ready ahead, so the frame
// never waits for decoding. In a build without threads (the browser) each Next() decodes a slice of
// the next block on the spot and hands the block over once it is whole: a slice per frame is a small,
// steady piece of work, where a quarter of a second of the song at once cost four frames a second
// 8-15 ms more on a phone four times slower than the build machine. The blocks stay a quarter of a
// second long: the browser's sound output schedules them as they come, and a frame that stalls for
// longer than a short block lasts would leave it nothing to play. A looping feed starts over at the
// end of the clip.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/clip_decoder.hpp"

namespace engine {

class StreamFeed {
public:
    /// Frames in one block: a quarter of a second at 44.1 kHz.
    static constexpr int kBlockFrames = 11025;
    /// Blocks the decoder thread keeps ready.
    static constexpr std::size_t kBlocksAhead = 3;
    /// Frames one inline Next() decodes: 46 ms at 44.1 kHz.
    static constexpr int kSliceFrames = 2048;
    /// Whether this build can decode on a thread of its own.
    static bool ThreadsAvailable();

    /// Starts feeding `clip` from its first frame; `background` asks for the decoder thread (ignored
    /// where there are no threads).
    StreamFeed(std::shared_ptr<const AudioClip> clip, bool loop, bool background = ThreadsAvailable());
    ~StreamFeed();
    StreamFeed(const StreamFeed&) = delete;
    StreamFeed& operator=(const StreamFeed&) = delete;

    void SetLoop(bool loop);
    const AudioClip& Clip() const { return *clip_; }
    /// True when a decoder thread fills the blocks.
    bool background() const { return background_; }
    /// Moves the next block (interleaved samples) into `block`; false when none is ready yet (inline:
    /// a slice of it was decoded) or the clip has ended (see ended()).
    bool Next(std::vector<float>& block);
    /// True once every block has been handed out and no more will come.
    bool ended() const;
    /// Why decoding stopped early; empty while all is well.
    std::string error() const;

private:
    /// Decodes one block into `block`; false at the end of a clip that does not loop.
    bool Decode(std::vector<float>& block);
    /// Decodes frames into `block` (sized for a whole block) from frame `filled` up to frame `upTo`,
    /// starting a looping clip over at its end; false once a clip that does not loop has ended or
    /// the decoder failed.
    bool Fill(std::vector<float>& block, int& filled, int upTo);
    void Work();

    std::shared_ptr<const AudioClip> clip_;
    std::unique_ptr<ClipDecoder> decoder_;  // made on the decoder thread where there is one
    const bool background_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::vector<float>> ready_;
    std::vector<float> partial_;  // inline: the block being decoded, slice by slice
    int partialFrames_ = 0;
    bool loop_ = false;
    bool finished_ = false;  // the decoder has reached the end for good
    bool stop_ = false;
    std::string error_;  // the decoder's, copied under the lock when it finishes
    std::thread worker_;
};

}  // namespace engine
