// The decoder thread and the inline slices.
#include "engine/audio/stream_feed.hpp"

#include <algorithm>

#include "engine/worker_threads.hpp"

namespace engine {

bool StreamFeed::ThreadsAvailable() {
    return kWorkerThreadsAvailable;
}

// With a thread, the decoder is left null here and Work() makes it, so opening the clip costs the
// caller nothing. The thread starts in the body, once every member it uses has been initialised.
StreamFeed::StreamFeed(std::shared_ptr<const AudioClip> clip, bool loop, bool background)
    : clip_(std::move(clip)), background_(background && ThreadsAvailable()), loop_(loop) {
    if (background_)
        worker_ = std::thread([this] { Work(); });
    else
        decoder_ = std::make_unique<ClipDecoder>(clip_);
}

StreamFeed::~StreamFeed() {
    {
        // Setting the flag under the lock keeps it from falling between the worker's check and its
        // wait, where the wake-up would be lost and join() would hang.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void StreamFeed::SetLoop(bool loop) {
    std::lock_guard lock(mutex_);
    loop_ = loop;
}

bool StreamFeed::Decode(std::vector<float>& block) {
    block.resize(static_cast<std::size_t>(kBlockFrames) * static_cast<std::size_t>(clip_->channels()));
    int filled = 0;
    const bool more = Fill(block, filled, kBlockFrames);
    block.resize(static_cast<std::size_t>(filled) * static_cast<std::size_t>(clip_->channels()));
    return more && filled == kBlockFrames;
}

// `filled` is both input and output, so a block can be built over several calls. A looping clip of
// 5000 frames fills a block of 11025 as 5000 + 5000 + 1025, rewinding twice.
bool StreamFeed::Fill(std::vector<float>& block, int& filled, int upTo) {
    const int channels = clip_->channels();
    bool rewound = false;
    while (filled < upTo) {
        const int n =
            decoder_->Read(block.data() + static_cast<std::size_t>(filled) * channels, upTo - filled);
        filled += n;
        if (n > 0) {
            rewound = false;
            continue;
        }
        bool loop;
        {
            // Only the flag is read under the lock, so SetLoop() takes effect the next time
            // decoding reaches the clip's end.
            std::lock_guard lock(mutex_);
            loop = loop_;
        }
        // A failed or empty read right after a rewind would spin for ever; end the feed instead.
        if (!loop || rewound || !decoder_->error().empty())
            return false;
        decoder_->Rewind();
        rewound = true;
    }
    return true;
}

void StreamFeed::Work() {
    decoder_ = std::make_unique<ClipDecoder>(clip_);
    std::unique_lock lock(mutex_);
    while (!stop_ && !finished_) {
        if (ready_.size() >= kBlocksAhead) {
            wake_.wait(lock);
            continue;
        }
        // Decoding runs unlocked, so Next() and SetLoop() need not wait for a whole block.
        lock.unlock();
        std::vector<float> block;
        const bool more = Decode(block);
        lock.lock();
        // The last, possibly short, block is queued in the same locked stretch that sets
        // finished_, so ended() cannot turn true ahead of it.
        if (!block.empty())
            ready_.push_back(std::move(block));
        if (!more) {
            finished_ = true;
            error_ = decoder_->error();
        }
    }
}

bool StreamFeed::Next(std::vector<float>& block) {
    if (!background_) {
        if (finished_)
            return false;
        const auto channels = static_cast<std::size_t>(clip_->channels());
        if (partialFrames_ == 0)
            partial_.resize(static_cast<std::size_t>(kBlockFrames) * channels);
        // Each call aims one slice further, capped at the block's end: five calls reach 10240
        // frames and the sixth decodes the last 785.
        finished_ = !Fill(partial_, partialFrames_, std::min(kBlockFrames, partialFrames_ + kSliceFrames));
        if (finished_)
            error_ = decoder_->error();
        else if (partialFrames_ < kBlockFrames)
            return false;
        partial_.resize(static_cast<std::size_t>(partialFrames_) * channels);
        block = std::move(partial_);
        partial_ = {};
        partialFrames_ = 0;
        // A clip that ends exactly on a block boundary leaves an empty block here, which is
        // reported as none.
        return !block.empty();
    }
    std::lock_guard lock(mutex_);
    if (ready_.empty())
        return false;
    block = std::move(ready_.front());
    ready_.pop_front();
    wake_.notify_all();
    return true;
}

bool StreamFeed::ended() const {
    std::lock_guard lock(mutex_);
    return finished_ && ready_.empty();
}

std::string StreamFeed::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace engine
