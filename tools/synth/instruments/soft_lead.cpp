// Lead voice.
#include "synth/instruments/soft_lead.hpp"

#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"
#include "synth/core/oscillators.hpp"

namespace synth {

// Renders one note by advancing a phase at a moving frequency, reading three harmonics off that
// phase and adding band-passed noise that has its own envelope.
Samples RenderSoftLead(double hz, double gate, double velocity, Rng& rng) {
    const Adsr envelope{0.03, 0.35, 0.72, 0.16};
    const Adsr breathEnvelope{0.02, 0.08, 0.3, 0.1};
    const std::size_t length = SecondsToSamples(envelope.ReleaseEnd(gate));
    Samples out(length, 0.0f);
    Phasor phase(0.0);
    Phasor vibrato(rng.Uniform());
    Biquad breath = Biquad::BandPass(hz * 2.0, 1.5);
    const double vibratoRate = 5.0 + rng.Range(-0.3, 0.3);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double depth = 0.0045 * SmoothStep(t - 0.18, 0.35);
        // At the start the scoop factor is 0.988, about 21 cents flat, and the gap closes with a
        // time constant of 25 ms.
        const double f =
            hz * (1.0 - 0.012 * std::exp(-t / 0.025)) * (1.0 + depth * SineAt(vibrato.Advance(vibratoRate)));
        const double p = phase.Advance(f);
        // The harmonics are multiples of one phase, so they stay in tune with the fundamental
        // through scoop and vibrato.
        const double tone = SineAt(p) + 0.16 * SineAt(2.0 * p) + 0.05 * SineAt(3.0 * p);
        const double air = 0.35 * breath.Process(rng.Bipolar()) * breathEnvelope.At(t, gate);
        out[i] = static_cast<float>((tone * envelope.At(t, gate) + air) * (0.5 + 0.5 * velocity));
    }
    return out;
}

}  // namespace synth
