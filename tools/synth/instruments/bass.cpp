// Bass voice.
#include "synth/instruments/bass.hpp"

#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"
#include "synth/core/oscillators.hpp"

namespace synth {

// Sums two sines and a filtered saw under one envelope, in a buffer that lasts until the
// envelope's release ends.
Samples RenderBass(double hz, double gate, double velocity, Rng& rng) {
    const Adsr envelope{0.006, 0.35, 0.55, 0.06};
    const std::size_t length = SecondsToSamples(envelope.ReleaseEnd(gate));
    Samples out(length, 0.0f);
    Phasor fundamental(0.0);
    Phasor second(0.0);
    BlepSaw saw(rng.Uniform());
    Biquad filter;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 16 == 0) {
            filter.SetLowPass(Glide(t, 900.0 + 600.0 * velocity, 320.0, 0.08), 0.9);
        }
        const double body = SineAt(fundamental.Advance(hz)) + 0.22 * SineAt(second.Advance(2.0 * hz));
        const double edge = 0.3 * filter.Process(saw.Next(hz));
        // Velocity 0 still sounds at half level and 1 at full. Velocity also lifts the filter's
        // opening cutoff, from 900 up to 1500 Hz.
        out[i] = static_cast<float>((body + edge) * envelope.At(t, gate) * (0.5 + 0.5 * velocity));
    }
    return out;
}

}  // namespace synth
