// Writing rendered sound to disk through libsndfile: effects as 16-bit mono WAV, music as stereo
// Ogg Vorbis. Both writers are deterministic: the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>

#include "synth/core/signal.hpp"

namespace synth {

/// Writes a 44.1 kHz 16-bit PCM mono WAV; throws std::runtime_error naming the file on failure.
void WriteWav(const std::filesystem::path& path, const Samples& samples);

/// Writes a 44.1 kHz stereo Ogg Vorbis file at `quality` (0..1) with the given stream serial number;
/// throws std::runtime_error naming the file on failure.
void WriteOgg(const std::filesystem::path& path, const StereoSamples& samples, double quality,
              std::uint32_t serial);

/// Converts a float sample to 16 bits with rounding and clamping.
std::int16_t ToPcm16(float sample);

}  // namespace synth
