// Bell voice.
#include "synth/instruments/bell.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/oscillators.hpp"

namespace synth {

// Adds up to five decaying sine partials into one buffer, then scales the sum by velocity and
// fades its end to zero.
Samples RenderBell(double hz, double velocity, double ring, Rng& rng) {
    struct Partial {
        double ratio;
        double amplitude;
        double tauScale;
    };
    constexpr std::array<Partial, 5> partials = {{
        {1.0, 1.0, 1.0},
        {2.0, 0.45, 0.6},
        {3.0, 0.18, 0.4},
        {4.23, 0.16, 0.22},
        {6.12, 0.06, 0.12},
    }};
    // Five time constants leave the fundamental below 1% of its peak.
    const std::size_t length = SecondsToSamples(ring * 5.0 + 0.01);
    Samples out(length, 0.0f);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // Partials above 19845 Hz are skipped to stay clear of aliasing; the highest ratio drops
        // out once `hz` passes about 3243. A skipped partial also makes no random draw.
        if (f > 0.45 * kSampleRate) {
            continue;
        }
        Phasor phase(rng.Uniform() * 0.1);
        // Softer notes lose overtones as well as level; the fundamental keeps its share.
        const double amplitude = p.amplitude * (p.ratio > 1.0 ? 0.5 + 0.5 * velocity : 1.0);
        for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] += static_cast<float>(amplitude * SineAt(phase.Advance(f)) *
                                         Percussive(t, 0.001, ring * p.tauScale));
        }
    }
    const std::size_t tail = std::min(length, SecondsToSamples(0.03));
    for (std::size_t i = 0; i < length; ++i) {
        double gain = velocity;
        if (i + tail >= length) {
            // The ramp reaches exactly zero on the last sample.
            gain *= static_cast<double>(length - 1 - i) / static_cast<double>(tail);
        }
        out[i] *= static_cast<float>(gain);
    }
    return out;
}

}  // namespace synth
