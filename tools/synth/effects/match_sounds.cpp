// Match sounds.
#include "synth/effects/match_sounds.hpp"

#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"
#include "synth/core/mastering.hpp"
#include "synth/core/oscillators.hpp"
#include "synth/instruments/bell.hpp"

namespace synth {
namespace {

// One muted buzz note: two slightly detuned pulses through a low pass, with a small fall in pitch.
void AddBuzz(Samples& out, double at, double hz, double gate, double fall, double gain) {
    const auto start = SecondsToSamples(at);
    const Adsr envelope{0.012, 0.08, 0.7, 0.03};
    BlepPulse a, b(0.37);
    Biquad tone = Biquad::LowPass(850.0, 0.8);
    Biquad warmth = Biquad::Peaking(300.0, 1.0, 3.0);
    const std::size_t length = SecondsToSamples(envelope.ReleaseEnd(gate));
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = hz * (1.0 - fall * SmoothStep(t, gate));
        const double raw = 0.5 * (a.Next(f, 0.35) + b.Next(f * 1.004, 0.35));
        out[start + i] += static_cast<float>(gain * warmth.Process(tone.Process(raw)) * envelope.At(t, gate));
    }
}

}  // namespace

Samples RenderMatchWrong(Rng& /*rng*/) {
    Samples out(SecondsToSamples(0.42), 0.0f);
    AddBuzz(out, 0.0, 233.08, 0.11, 0.01, 0.9);  // B-flat 3
    AddBuzz(out, 0.16, 196.0, 0.17, 0.04, 1.0);  // G 3, sagging a little: "nope"
    AddRoom(out, ReverbSettings{0.3, 0.6, 0.005}, 0.1);
    FinishEffect(out);
    return out;
}

Samples RenderMatchCorrect(Rng& rng) {
    Samples out(SecondsToSamples(1.0), 0.0f);
    const Samples low = RenderBell(880.0, 0.75, 0.2, rng);    // A 5
    const Samples high = RenderBell(1318.5, 0.9, 0.28, rng);  // E 6, a fifth up
    MixInto(out, low, 0, 0.8);
    MixInto(out, high, static_cast<std::ptrdiff_t>(SecondsToSamples(0.085)), 1.0);
    // A quiet octave below the second note gives the chime some body.
    const Samples body = RenderBell(659.25, 0.4, 0.18, rng);
    MixInto(out, body, static_cast<std::ptrdiff_t>(SecondsToSamples(0.085)), 0.25);
    AddRoom(out, ReverbSettings{0.5, 0.4, 0.01}, 0.25);
    FinishEffect(out, 0.001, 0.12);
    return out;
}

}  // namespace synth
