// Test sounds: tones made in memory or written to WAV and Ogg Vorbis files with libsndfile.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace testing_support {

/// A sine tone of `frames` frames; every channel carries the same signal.
std::vector<float> ToneSamples(int frames, int channels, int sampleRate, float frequency = 440.0f,
                               float amplitude = 0.5f);

/// A tone clip held in memory.
std::shared_ptr<engine::AudioClip> ToneClip(double seconds, int sampleRate = 48000, int channels = 1,
                                            const std::string& name = "tone");

/// Writes a 16-bit WAV tone; returns false if libsndfile could not write it.
bool WriteToneWav(const std::filesystem::path& file, double seconds, int sampleRate = 48000,
                  int channels = 1);
/// Writes an Ogg Vorbis tone, a different pitch on each channel (440 Hz, 660 Hz); false if libsndfile
/// could not write it.
bool WriteToneOgg(const std::filesystem::path& file, double seconds, int sampleRate = 48000,
                  int channels = 1);

/// Largest absolute sample value.
float Peak(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX);

/// Number of frames holding at least one sample above `threshold` in absolute value.
int AudibleFrames(const std::vector<float>& samples, int channels, float threshold = 1e-3f);

}  // namespace testing_support
