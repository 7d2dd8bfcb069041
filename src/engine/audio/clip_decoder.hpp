// Reads a clip's samples in order, a block at a time: from memory for a loaded clip, from its file
// (sound_file.hpp) for a streamed one. Used by the streaming feed; one decoder per playing voice.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_file.hpp"

namespace engine {

class ClipDecoder {
public:
    explicit ClipDecoder(std::shared_ptr<const AudioClip> clip);
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    /// Fills `out` with up to `frames` frames (interleaved); the count read, 0 at the end or on failure.
    int Read(float* out, int frames);
    /// Back to the first frame.
    void Rewind();
    /// Why the file could not be read; empty while all is well.
    const std::string& error() const { return error_; }
    const AudioClip& clip() const { return *clip_; }

private:
    std::shared_ptr<const AudioClip> clip_;
    std::unique_ptr<SoundFile> file_;
    std::int64_t position_ = 0;  // in frames, for clips in memory
    std::string error_;
};

}  // namespace engine
