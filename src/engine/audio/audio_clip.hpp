// A sound: interleaved float samples (mono or stereo) at a sample rate, loaded once from a WAV or OGG
// Vorbis file (sound_file.hpp) and shared by every voice that plays it. A long piece (the music) is
// opened streamed instead: only its header is read, and a ClipDecoder decodes it while it plays, so
// start-up neither waits for the whole file nor holds it in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// A clip from samples already in memory; `samples` holds frames x channels values, interleaved.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    /// Decodes a file; on failure gives null and sets `error` to a message that names the file.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string& error);
    /// Reads the header only; the samples stay in the file (see streamed()). Null with `error` as Load.
    static std::shared_ptr<AudioClip> OpenStreamed(const std::filesystem::path& file, std::string& error);

    /// The asset name: the file name without folders and extension.
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Every sample, interleaved; empty for a streamed clip.
    const std::vector<float>& samples() const { return samples_; }
    /// True when the samples are decoded from file() while the clip plays.
    bool streamed() const { return !file_.empty(); }
    const std::filesystem::path& file() const { return file_; }
    std::int64_t frames() const { return frames_; }
    /// Length at pitch 1, in seconds.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    /// Unique for the life of the process; devices key their uploaded buffers by it.
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
    std::filesystem::path file_;
    std::int64_t frames_ = 0;
    std::uint64_t id_;
};

}  // namespace engine
