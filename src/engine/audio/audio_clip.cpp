// Sound files decoded whole, or opened to be decoded while they play.
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <atomic>

#include "engine/audio/sound_file.hpp"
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
// The most samples a clip decoded whole may hold: 256 MiB of floats, over 11 minutes of 48 kHz stereo.
// Longer sounds are streamed.
constexpr std::int64_t kMaxDecodedSamples = std::int64_t{1} << 26;
// Frames decoded per step while a clip is read whole, and the most room made for a header's claim.
constexpr std::int64_t kDecodeStepFrames = std::int64_t{1} << 16;
constexpr std::int64_t kFirstRoomFrames = std::int64_t{1} << 20;

/// Opens a sound file and checks what the game can play; null with `error` set otherwise.
std::unique_ptr<SoundFile> OpenChecked(const std::filesystem::path& file, std::string& error) {
    // A decoder would block on a FIFO and read a device without end.
    if (const std::string refused = CheckDataFile(file, kMaxSoundFileBytes); !refused.empty()) {
        const std::string_view opening = "cannot be opened: ";
        error = "cannot open " + file.string() + ": " +
                (refused.rfind(opening, 0) == 0 ? refused.substr(opening.size()) : refused);
        return nullptr;
    }
    std::string reason;
    std::unique_ptr<SoundFile> sound = OpenSoundFile(file, reason);
    if (!sound) {
        error = "cannot open " + file.string() + ": " + reason;
        return nullptr;
    }
    const SoundFormat& format = sound->format();
    if (format.channels < 1 || format.channels > 2) {
        error = file.string() + ": " + std::to_string(format.channels) +
                " channels; only mono and stereo are played";
        return nullptr;
    }
    if (format.frames <= 0 || format.sampleRate <= 0) {
        error = file.string() + ": holds no sound";
        return nullptr;
    }
    return sound;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::OpenStreamed(const std::filesystem::path& file, std::string& error) {
    const std::unique_ptr<SoundFile> sound = OpenChecked(file, error);
    if (!sound)
        return nullptr;
    const SoundFormat& format = sound->format();
    auto clip = std::make_shared<AudioClip>(file.stem().string(), format.channels, format.sampleRate,
                                            std::vector<float>());
    clip->file_ = file;
    clip->frames_ = format.frames;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string& error) {
    const std::unique_ptr<SoundFile> sound = OpenChecked(file, error);
    if (!sound)
        return nullptr;
    const SoundFormat& format = sound->format();
    // The length in the file's header is only its claim (a damaged Ogg can say 2^40 frames), so the
    // samples grow with what really decodes, up to the cap. Room for the claim, within reason, plus one
    // frame lets an honest file decode in one read that comes back short.
    const std::int64_t maxFrames = kMaxDecodedSamples / format.channels;
    const auto channels = static_cast<std::size_t>(format.channels);
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(std::min(format.frames, kFirstRoomFrames) + 1) * channels);
    std::int64_t read = 0;
    while (read <= maxFrames) {
        const auto room = static_cast<std::int64_t>(samples.capacity() / channels) - read;
        const std::int64_t step = std::min(std::max(room, kDecodeStepFrames), maxFrames + 1 - read);
        samples.resize(static_cast<std::size_t>(read + step) * channels);
        const std::int64_t got =
            sound->Read(samples.data() + static_cast<std::size_t>(read) * channels, step);
        read += std::max<std::int64_t>(got, 0);
        if (got < step)
            break;  // the end of the sound, or a fault
    }
    if (!sound->error().empty() || read <= 0) {
        error = file.string() + ": cannot decode: " +
                (sound->error().empty() ? std::string("no frames read") : sound->error());
        return nullptr;
    }
    if (read > maxFrames) {
        error = file.string() + ": decodes to more than " + std::to_string(maxFrames) +
                " frames, too long a sound to hold whole";
        return nullptr;
    }
    samples.resize(static_cast<std::size_t>(read) * channels);
    if (samples.capacity() > 2 * samples.size())
        samples.shrink_to_fit();  // the header claimed far more than there was
    return std::make_shared<AudioClip>(file.stem().string(), format.channels, format.sampleRate,
                                       std::move(samples));
}

}  // namespace engine
