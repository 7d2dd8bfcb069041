// Board sounds.
#include "synth/effects/board_sounds.hpp"

#include <array>
#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"
#include "synth/core/mastering.hpp"
#include "synth/core/oscillators.hpp"
#include "synth/instruments/bell.hpp"

namespace synth {

// Builds two board effects sample by sample: a falling puff of noise with bell chimes scattered
// over it, and a noise swirl with short flicks laid on top. Each function fills a buffer of fixed
// length, mixes its later layers in by addition, then runs AddRoom and finally FinishEffect. Both
// take their randomness from the caller's Rng one draw at a time, so adding, removing or
// reordering a draw changes what follows it in the same stream.
Samples RenderBoxDisappear(Rng& rng) {
    Samples out(SecondsToSamples(0.95), 0.0f);

    // The poof: a puff of noise whose brightness falls away, over a soft low thump.
    Biquad puff;
    Phasor thump(0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Cutoffs are refreshed every 16 samples, about 0.36 ms, which spares new coefficients on
        // each sample. Sample 0 passes the test, so the filter is set before its first Process.
        if (i % 16 == 0) {
            puff.SetLowPass(Glide(t, 4500.0, 280.0, 0.07), 0.8);
        }
        const double cloud = 0.8 * puff.Process(rng.Bipolar()) * Percussive(t, 0.006, 0.09);
        const double body =
            0.3 * SineAt(thump.Advance(Glide(t, 170.0, 80.0, 0.04))) * Percussive(t, 0.003, 0.05);
        out[i] = static_cast<float>(cloud + body);
    }

    // The sparkles: little high chimes on a pentatonic scale, thinning out as they fade.
    constexpr std::array<double, 8> scale = {84, 86, 88, 91, 93, 96, 98, 100};
    constexpr int sparkles = 14;
    for (int k = 0; k < sparkles; ++k) {
        const double progress = static_cast<double>(k) / sparkles;
        // The power above 1 packs the early chimes and spreads the later ones: before jitter the
        // gap grows from about 18 ms to 49 ms, and the last chime starts near 0.53 s.
        const double at = 0.03 + 0.55 * std::pow(progress, 1.3) + rng.Range(0.0, 0.02);
        // Int includes both ends, so the upper bound must be size minus one.
        const double midi = scale[static_cast<std::size_t>(rng.Int(0, static_cast<int>(scale.size()) - 1))];
        const Samples chime = RenderBell(MidiToHz(midi), 0.5, rng.Range(0.05, 0.09), rng);
        // A chime lasts five rings plus 10 ms, so a late one can pass the 0.95 s buffer; MixInto
        // drops the overhang. Gain falls from 0.32 to about 0.14.
        MixInto(out, chime, static_cast<std::ptrdiff_t>(SecondsToSamples(at)), 0.32 * (1.0 - 0.6 * progress));
    }
    AddRoom(out, ReverbSettings{0.5, 0.4, 0.01}, 0.3);
    FinishEffect(out, 0.001, 0.1);
    return out;
}

Samples RenderShuffle(Rng& rng) {
    const double length = 1.0;
    Samples out(SecondsToSamples(length), 0.0f);

    // The swirl: two bands of noise circling up and down against each other.
    Biquad bandA, bandB;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 16 == 0) {
            // The sine sits in the exponent, so the sweep is even in octaves: 1000 Hz moves
            // between about 379 and 2639 Hz. The 0.5 in the second band is half a cycle, which
            // makes it fall while this one rises.
            bandA.SetBandPass(1000.0 * std::pow(2.0, 1.4 * SineAt(1.6 * t)), 2.5);
            bandB.SetBandPass(1700.0 * std::pow(2.0, 1.2 * SineAt(1.6 * t + 0.5)), 3.0);
        }
        // The clamp holds the sine's argument at pi after 0.95 s; beyond it the sine would go
        // negative and the fractional power would give NaN.
        const double swell = std::pow(std::sin(kPi * std::min(t / 0.95, 1.0)), 1.5);
        const double noise = rng.Bipolar();
        out[i] = static_cast<float>(0.8 * swell * (bandA.Process(noise) + 0.7 * bandB.Process(noise)));
    }

    // The riffle: little card flicks, fast in the middle and slower at either end.
    double at = 0.06;
    // Flicks start before 0.9 s and last 20 ms, so they end inside the buffer.
    while (at < length - 0.1) {
        const double middle = std::sin(kPi * at / length);
        const auto start = SecondsToSamples(at);
        Biquad flick = Biquad::BandPass(rng.Range(2800.0, 4200.0), 2.0);
        for (std::size_t i = start; i < out.size() && i < start + SecondsToSamples(0.02); ++i) {
            const double t = static_cast<double>(i - start) / kSampleRate;
            out[i] += static_cast<float>(1.6 * middle * flick.Process(rng.Bipolar()) *
                                         Percussive(t, 0.0004, 0.003));
        }
        // The step shrinks to about 16 ms at the middle. Even with the jitter it stays at 13 ms or
        // more, so the loop always moves forward; flicks may overlap, hence the addition above.
        at += 0.042 - 0.026 * middle + rng.Range(-0.003, 0.003);
    }
    AddRoom(out, ReverbSettings{0.4, 0.5, 0.01}, 0.15);
    FinishEffect(out, 0.005, 0.1);
    return out;
}

}  // namespace synth
