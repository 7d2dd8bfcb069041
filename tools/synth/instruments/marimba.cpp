// Marimba voice.
#include "synth/instruments/marimba.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"
#include "synth/core/oscillators.hpp"

namespace synth {

// Adds decaying sine modes one after another into a single buffer, lays a short noise burst over
// the start, then fades the tail and scales the whole stroke by velocity.
Samples RenderMarimba(double hz, double velocity, Rng& rng) {
    struct Mode {
        double ratio;
        double amplitude;
        double tau;
    };
    // Decay time of the fundamental, falling with the square root of pitch: 0.55 at 440 Hz and
    // 0.275 at 1760 Hz. The upper modes and the buffer length are derived from it.
    const double body = std::clamp(0.55 * std::pow(440.0 / hz, 0.5), 0.18, 1.2);
    const std::array<Mode, 3> modes = {{
        {1.0, 1.0, body},
        {3.99, 0.30 * (0.4 + velocity), body * 0.22},
        {9.86, 0.10 * velocity, body * 0.07},
    }};
    const std::size_t length = SecondsToSamples(body * 6.0 + 0.01);
    Samples out(length, 0.0f);

    for (const Mode& mode : modes) {
        const double f = hz * mode.ratio;
        // Modes this close to half the sample rate are dropped, since going past it would alias.
        if (f > 0.45 * kSampleRate) {
            continue;
        }
        Phasor phase(0.0);
        for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] += static_cast<float>(mode.amplitude * SineAt(phase.Advance(f)) *
                                         Percussive(t, 0.0015, mode.tau));
        }
    }

    // Mallet: a few milliseconds of band-passed noise around the upper partials.
    Biquad mallet = Biquad::BandPass(std::min(hz * 5.0, 6000.0), 1.2);
    const std::size_t thump = std::min(length, SecondsToSamples(0.012));
    for (std::size_t i = 0; i < thump; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] += static_cast<float>(0.25 * velocity * mallet.Process(rng.Bipolar()) *
                                     Percussive(t, 0.0008, 0.003));
    }

    // Land the tail on zero.
    const std::size_t tail = std::min(length, SecondsToSamples(0.05));
    // The index counts back from the end: the last sample is multiplied by 0 and the factor climbs
    // towards 1 further in, so the sound cannot stop on a step and click.
    for (std::size_t i = 0; i < tail; ++i) {
        out[length - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(tail));
    }
    for (float& s : out) {
        s *= static_cast<float>(0.4 + 0.6 * velocity);
    }
    return out;
}

}  // namespace synth
