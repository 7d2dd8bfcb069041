// Block reads from memory or from the clip's file.
#include "engine/audio/clip_decoder.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

// Hands out a clip's frames in order, by copying from memory or by reading a file opened here. The
// clip must not be null. If the file cannot be used, file_ stays null, Read gives 0 and error_
// says why; the first error is kept, even across Rewind.
ClipDecoder::ClipDecoder(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    if (!clip_->streamed())
        return;
    std::string reason;
    file_ = OpenSoundFile(clip_->file(), reason);
    if (!file_) {
        error_ = "cannot open " + clip_->file().string() + ": " + reason;
    } else if (file_->format().channels != clip_->channels()) {
        // The file changed since its header was read; its samples would play as noise.
        error_ = clip_->file().string() + ": changed while the game runs";
        file_.reset();
    }
}

int ClipDecoder::Read(float* out, int frames) {
    if (frames <= 0)
        return 0;
    if (!clip_->streamed()) {
        const std::int64_t left = clip_->frames() - position_;
        // With 100 frames left and 512 asked for, 100 are copied and the next call gives 0.
        const int n = static_cast<int>(std::min<std::int64_t>(left, frames));
        if (n <= 0)
            return 0;
        // position_ counts frames, so it is scaled by the channels: frame 100 of a stereo clip
        // starts at sample 200.
        std::memcpy(out, clip_->samples().data() + position_ * clip_->channels(),
                    sizeof(float) * static_cast<std::size_t>(n) * clip_->channels());
        position_ += n;
        return n;
    }
    if (!file_)
        return 0;
    const std::int64_t n = file_->Read(out, frames);
    if (!file_->error().empty() && error_.empty())
        error_ = clip_->file().string() + ": cannot decode: " + file_->error();
    return static_cast<int>(n);
}

void ClipDecoder::Rewind() {
    position_ = 0;
    if (file_ && !file_->Rewind() && error_.empty())
        error_ = clip_->file().string() + ": cannot go back to the start";
}

}  // namespace engine
