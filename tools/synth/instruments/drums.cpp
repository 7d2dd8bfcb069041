// Percussion voices.
#include "synth/instruments/drums.hpp"

#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"
#include "synth/core/oscillators.hpp"

namespace synth {
namespace {

// Pulls the last few milliseconds of a hit to zero.
void EndAtZero(Samples& out) {
    // A buffer shorter than 10 ms is faded over its whole length; an empty one skips the loop and
    // so the division.
    const std::size_t tail = std::min(out.size(), SecondsToSamples(0.01));
    for (std::size_t i = 0; i < tail; ++i) {
        // Counts back from the end: the last sample is multiplied by 0, the one before by 1/441,
        // and so on up to nearly 1.
        out[out.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(tail));
    }
}

}  // namespace

Samples RenderKick(double velocity, Rng& rng) {
    const std::size_t length = SecondsToSamples(0.45);
    Samples out(length, 0.0f);
    Phasor phase(0.0);
    Biquad click = Biquad::LowPass(3500.0);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The sine drops from 140 towards 50 Hz, so the hit begins as a thump and settles into a
        // low tone.
        const double body = SineAt(phase.Advance(Glide(t, 140.0, 50.0, 0.04))) * Percussive(t, 0.002, 0.14);
        const double beater = 0.12 * click.Process(rng.Bipolar()) * Percussive(t, 0.0005, 0.004);
        out[i] = static_cast<float>((body + beater) * velocity);
    }
    // With a decay constant of 0.14 s, about 4% of the body is left at 0.45 s; without this fade
    // the cut would click.
    EndAtZero(out);
    return out;
}

Samples RenderSnap(double velocity, Rng& rng) {
    const std::size_t length = SecondsToSamples(0.25);
    Samples out(length, 0.0f);
    Biquad crack = Biquad::BandPass(1900.0, 1.3);
    Biquad air = Biquad::HighPass(5000.0);
    Phasor knock(0.0);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // One noise draw drives both filters, so crack and sizzle come from the same burst.
        const double noise = rng.Bipolar();
        const double body = 1.4 * crack.Process(noise) * Percussive(t, 0.001, 0.035);
        const double sizzle = 0.25 * air.Process(noise) * Percussive(t, 0.001, 0.02);
        // A short falling tone under the noise gives the snap a hint of pitch.
        const double tone =
            0.3 * SineAt(knock.Advance(Glide(t, 520.0, 380.0, 0.02))) * Percussive(t, 0.001, 0.02);
        out[i] = static_cast<float>((body + sizzle + tone) * velocity);
    }
    EndAtZero(out);
    return out;
}

Samples RenderShaker(double velocity, Rng& rng) {
    const std::size_t length = SecondsToSamples(0.14);
    Samples out(length, 0.0f);
    Biquad high = Biquad::HighPass(5500.0);
    // Runs after the high pass and lifts the region around 8500 Hz, so the two filters together
    // set the shaker's colour.
    Biquad body = Biquad::Peaking(8500.0, 1.0, 5.0);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Beads take a moment to hit the shell: a soft attack, then a quick fall.
        out[i] = static_cast<float>(body.Process(high.Process(rng.Bipolar())) * Percussive(t, 0.012, 0.03) *
                                    velocity);
    }
    EndAtZero(out);
    return out;
}

Samples RenderHat(double velocity, double ring, Rng& rng) {
    // Six time constants bring the ring down to about 0.25%, and the extra 10 ms is the stretch
    // that EndAtZero fades.
    const std::size_t length = SecondsToSamples(ring * 6.0 + 0.01);
    Samples out(length, 0.0f);
    Biquad high = Biquad::HighPass(7500.0);
    // A few square waves at inharmonic ratios give the metallic sheen noise alone lacks.
    BlepPulse metalA, metalB, metalC;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The three fundamentals lie below the 7500 Hz high pass, so mainly their upper harmonics
        // come through. They are added to the noise before the filter for that reason; mixed in
        // after it, they would sound as plain pitches.
        const double metal = 0.2 * (metalA.Next(3210.0) + metalB.Next(4570.0) + metalC.Next(6230.0));
        out[i] =
            static_cast<float>(high.Process(rng.Bipolar() + metal) * Percussive(t, 0.001, ring) * velocity);
    }
    EndAtZero(out);
    return out;
}

}  // namespace synth
