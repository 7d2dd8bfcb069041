// Decoding sound files with libsndfile.
#include "engine/audio/audio_clip.hpp"

#include <sndfile.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> gNextClipId{1};
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels < 1 ? 1 : channels),
      sampleRate_(sampleRate < 1 ? 1 : sampleRate),
      samples_(std::move(samples)),
      id_(gNextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string& error) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        error = "cannot open " + file.string() + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2) {
        error = file.string() + ": " + std::to_string(info.channels) +
                " channels; only mono and stereo are played";
        sf_close(sf);
        return nullptr;
    }
    if (info.frames <= 0 || info.samplerate <= 0) {
        error = file.string() + ": holds no sound";
        sf_close(sf);
        return nullptr;
    }
    std::vector<float> samples(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_float(sf, samples.data(), info.frames);
    const int err = sf_error(sf);
    std::string reason = err != SF_ERR_NO_ERROR ? sf_strerror(sf) : std::string();
    sf_close(sf);
    if (err != SF_ERR_NO_ERROR || read <= 0) {
        error = file.string() + ": cannot decode: " + (reason.empty() ? "no frames read" : reason);
        return nullptr;
    }
    samples.resize(static_cast<std::size_t>(read) * info.channels);
    return std::make_shared<AudioClip>(file.stem().string(), info.channels, info.samplerate,
                                       std::move(samples));
}

}  // namespace engine
