// Block reads from memory or from libsndfile.
#include "engine/audio/clip_decoder.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

ClipDecoder::ClipDecoder(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    if (!clip_->streamed())
        return;
    SF_INFO info{};
    file_ = sf_open(clip_->file().string().c_str(), SFM_READ, &info);
    if (!file_) {
        error_ = "cannot open " + clip_->file().string() + ": " + sf_strerror(nullptr);
    } else if (info.channels != clip_->channels()) {
        // The file changed since its header was read; its samples would play as noise.
        error_ = clip_->file().string() + ": changed while the game runs";
        sf_close(file_);
        file_ = nullptr;
    }
}

ClipDecoder::~ClipDecoder() {
    if (file_)
        sf_close(file_);
}

int ClipDecoder::Read(float* out, int frames) {
    if (frames <= 0)
        return 0;
    if (!clip_->streamed()) {
        const std::int64_t left = clip_->frames() - position_;
        const int n = static_cast<int>(std::min<std::int64_t>(left, frames));
        if (n <= 0)
            return 0;
        std::memcpy(out, clip_->samples().data() + position_ * clip_->channels(),
                    sizeof(float) * static_cast<std::size_t>(n) * clip_->channels());
        position_ += n;
        return n;
    }
    if (!file_)
        return 0;
    const sf_count_t n = sf_readf_float(file_, out, frames);
    if (n <= 0 && sf_error(file_) != SF_ERR_NO_ERROR && error_.empty())
        error_ = clip_->file().string() + ": cannot decode: " + sf_strerror(file_);
    return n > 0 ? static_cast<int>(n) : 0;
}

void ClipDecoder::Rewind() {
    position_ = 0;
    if (file_ && sf_seek(file_, 0, SEEK_SET) < 0 && error_.empty())
        error_ = clip_->file().string() + ": cannot go back to the start";
}

}  // namespace engine
