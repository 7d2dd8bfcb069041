// Test sounds.
#include "support/audio_files.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testing_support {

// Generates sine tones as interleaved float samples, which become an in-memory clip or go to disk
// through libsndfile, and measures sample buffers for peak and audible frames. Channel c of frame
// i sits at i * channels + c throughout. Each tone starts at phase zero, so its first frame is
// silent.
std::vector<float> ToneSamples(int frames, int channels, int sampleRate, float frequency, float amplitude) {
    std::vector<float> out(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const float s = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * frequency * i / sampleRate);
        for (int c = 0; c < channels; ++c)
            out[static_cast<std::size_t>(i) * channels + c] = s;
    }
    return out;
}

std::shared_ptr<engine::AudioClip> ToneClip(double seconds, int sampleRate, int channels,
                                            const std::string& name) {
    // Rounds to the nearest frame instead of cutting off: 0.0001 s at 48000 Hz is 4.8, giving 5
    // frames.
    const int frames = static_cast<int>(std::lround(seconds * sampleRate));
    return std::make_shared<engine::AudioClip>(name, channels, sampleRate,
                                               ToneSamples(frames, channels, sampleRate));
}

namespace {

bool WriteSamples(const std::filesystem::path& file, int format, int sampleRate, int channels,
                  const std::vector<float>& samples) {
    // libsndfile does not create missing folders; a failure here throws instead of returning
    // false.
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!sf)
        return false;
    // Counts frames, not samples, so channels must not be zero: 96000 stereo samples are 48000
    // frames.
    const auto frames = static_cast<sf_count_t>(samples.size() / channels);
    const sf_count_t written = sf_writef_float(sf, samples.data(), frames);
    sf_close(sf);
    // A partial write counts as failure too.
    return written == frames;
}

}  // namespace

bool WriteToneWav(const std::filesystem::path& file, double seconds, int sampleRate, int channels) {
    const int frames = static_cast<int>(std::lround(seconds * sampleRate));
    return WriteSamples(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, sampleRate, channels,
                        ToneSamples(frames, channels, sampleRate));
}

bool WriteToneOgg(const std::filesystem::path& file, double seconds, int sampleRate, int channels) {
    const int frames = static_cast<int>(std::lround(seconds * sampleRate));
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (int c = 0; c < channels; ++c) {
        // Made as mono, then interleaved below: in stereo, frame 3 of channel 1 lands at index 7.
        const auto tone = ToneSamples(frames, 1, sampleRate, 440.0f + 220.0f * c);
        for (int i = 0; i < frames; ++i)
            samples[static_cast<std::size_t>(i) * channels + c] = tone[i];
    }
    return WriteSamples(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, sampleRate, channels, samples);
}

float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0;
    // Clamping `to` lets the default SIZE_MAX mean the end; an empty range gives 0.
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

int AudibleFrames(const std::vector<float>& samples, int channels, float threshold) {
    int count = 0;
    // An incomplete last frame is skipped: 5 stereo samples hold 2 frames. `channels` must be at
    // least 1 for the loop to advance.
    for (std::size_t i = 0; i + channels <= samples.size(); i += channels) {
        for (int c = 0; c < channels; ++c) {
            if (std::abs(samples[i + c]) > threshold) {
                ++count;
                // One loud channel is enough, so a frame counts once.
                break;
            }
        }
    }
    return count;
}

}  // namespace testing_support
