// Sample buffers and the small conversions every part of the synthesiser shares. All sound is
// rendered at one rate into float buffers; mono effects use Samples, music uses StereoSamples.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Samples = std::vector<float>;

struct StereoSamples {
    Samples left;
    Samples right;
    std::size_t size() const { return left.size(); }
    void resize(std::size_t n) {
        left.assign(n, 0.0f);
        right.assign(n, 0.0f);
    }
};

/// Number of whole samples in a duration, rounded to the nearest sample.
inline std::size_t SecondsToSamples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

/// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes detune.
inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

/// Adds `source * gain` into `target` starting at `offset`; the part outside `target` is dropped.
void MixInto(Samples& target, const Samples& source, std::ptrdiff_t offset, double gain = 1.0);

}  // namespace synth
