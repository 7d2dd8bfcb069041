// Decoding sound files with libsndfile.
#include "engine/audio/audio_clip.hpp"

#include <sndfile.h>

#include <atomic>

#include "engine/bounded_file_reader.hpp"

namespace engine {

namespace {
std::atomic<std::uint64_t> gNextClipId{1};
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels < 1 ? 1 : channels),
      sampleRate_(sampleRate < 1 ? 1 : sampleRate),
      samples_(std::move(samples)),
      frames_(static_cast<std::int64_t>(samples_.size()) / channels_),
      id_(gNextClipId++) {}

namespace {

// The largest sound file the game opens; the shipped music is a few megabytes.
constexpr std::size_t kMaxSoundFileBytes = std::size_t{256} << 20;

/// Opens a sound file and checks what the game can play; null with `error` set otherwise.
SNDFILE* OpenChecked(const std::filesystem::path& file, SF_INFO& info, std::string& error) {
    info = SF_INFO{};
    // libsndfile would block on a FIFO and read a device without end.
    if (const std::string refused = CheckDataFile(file, kMaxSoundFileBytes); !refused.empty()) {
        const std::string_view opening = "cannot be opened: ";
        error = "cannot open " + file.string() + ": " +
                (refused.rfind(opening, 0) == 0 ? refused.substr(opening.size()) : refused);
        return nullptr;
    }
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
    return sf;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::OpenStreamed(const std::filesystem::path& file, std::string& error) {
    SF_INFO info;
    SNDFILE* sf = OpenChecked(file, info, error);
    if (!sf)
        return nullptr;
    sf_close(sf);
    auto clip = std::make_shared<AudioClip>(file.stem().string(), info.channels, info.samplerate,
                                            std::vector<float>());
    clip->file_ = file;
    clip->frames_ = info.frames;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string& error) {
    SF_INFO info;
    SNDFILE* sf = OpenChecked(file, info, error);
    if (!sf)
        return nullptr;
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
