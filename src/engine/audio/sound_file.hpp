// A sound file open for reading: its format, and its frames decoded to interleaved floats in order.
// The desktop reads every format libsndfile knows (WAV, Ogg Vorbis, FLAC, ...); the browser build reads
// Ogg Vorbis only, through libvorbisfile, and so leaves libsndfile's other codecs and its encoders
// (about a megabyte of the page's program) out of the download. OpenSoundFile picks the build's reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct SoundFormat {
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;
};

class SoundFile {
public:
    virtual ~SoundFile() = default;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    const SoundFormat& format() const { return format_; }
    /// Decodes up to `frames` frames into `out` (frames x channels values, interleaved) and gives the
    /// count; fewer at the end of the file, and at a fault, which error() then names.
    virtual std::int64_t Read(float* out, std::int64_t frames) = 0;
    /// Back to the first frame; false, with error() set, when the file cannot go there.
    virtual bool Rewind() = 0;
    /// What went wrong while decoding; empty while all is well.
    const std::string& error() const { return error_; }

protected:
    SoundFile() = default;
    SoundFormat format_;
    std::string error_;
};

/// Opens `file` with this build's reader; null with `reason` set (the cause only, not the file name).
std::unique_ptr<SoundFile> OpenSoundFile(const std::filesystem::path& file, std::string& reason);

}  // namespace engine
