// Cat sounds.
#include "synth/effects/cat_sounds.hpp"

#include <array>
#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"
#include "synth/core/mastering.hpp"
#include "synth/core/oscillators.hpp"

namespace synth {
namespace {

// Renders footsteps from a table of contacts and jumps from a frequency-modulated tone with
// filtered noise. A footstep picks one Step row and has AddPad lay down one or two contacts in the
// same buffer, the second using the row's delay and gain. The jump is computed in a single loop.
// Both draw noise from the caller's Rng in sample order and end with FinishEffect, but only the
// jump goes through AddRoom first.
struct Step {
    double cutoff;     ///< Brightness of the paw's brush.
    double thump;      ///< Pitch of the soft body thud.
    double tau;        ///< How fast the step dies.
    double secondTap;  ///< Delay of a second, lighter contact (0 = none), like toes after the heel pad.
    // Relative to the first contact, which has gain 1; not read when secondTap is 0.
    double secondGain;
};

// The size comes from the public variant count. Raising that count without adding rows here still
// compiles and leaves the new rows all zero.
constexpr std::array<Step, kCatWalkVariants> kSteps = {{
    {650.0, 120.0, 0.020, 0.0, 0.0},
    {850.0, 100.0, 0.017, 0.018, 0.5},
    {520.0, 135.0, 0.026, 0.0, 0.0},
    {760.0, 92.0, 0.019, 0.026, 0.4},
}};

// Adds one contact from `at` to the end of the buffer, so a second call overlaps the first.
// Filters and phase start afresh on each call; a start past the end adds nothing.
void AddPad(Samples& out, double at, const Step& step, double gain, Rng& rng) {
    const auto start = SecondsToSamples(at);
    Biquad brush = Biquad::LowPass(step.cutoff, 0.9);
    Biquad scuff = Biquad::BandPass(2600.0, 1.2);
    Phasor thud(0.0);
    for (std::size_t i = start; i < out.size(); ++i) {
        const double t = static_cast<double>(i - start) / kSampleRate;
        // One draw feeds both filters, keeping brush and scuff parts of the same contact.
        const double noise = rng.Bipolar();
        const double pad = 1.2 * brush.Process(noise) * Percussive(t, 0.004, step.tau);
        const double body = 0.55 * SineAt(thud.Advance(Glide(t, step.thump * 1.4, step.thump, 0.012))) *
                            Percussive(t, 0.003, 0.022);
        const double grit = 0.05 * scuff.Process(noise) * Percussive(t, 0.002, 0.008);
        out[i] += static_cast<float>(gain * (pad + body + grit));
    }
}

}  // namespace

Samples RenderCatWalk(int variant, Rng& rng) {
    // The modulo keeps the index inside the table: variant 5 gives row 1.
    const Step& step = kSteps[static_cast<std::size_t>(variant) % kSteps.size()];
    Samples out(SecondsToSamples(0.13), 0.0f);
    AddPad(out, 0.0, step, 1.0, rng);
    if (step.secondTap > 0.0) {
        AddPad(out, step.secondTap, step, step.secondGain, rng);
    }
    FinishEffect(out, 0.002, 0.03);
    return out;
}

Samples RenderCatJump(int variant, Rng& rng) {
    // Variant 0 takes the first value of each pair and any other number the second. The climb
    // below multiplies by a power of to/from, so it is even in pitch: at an exponent of one half,
    // 220 to 700 Hz stands near 392 Hz, not 460.
    const double from = variant == 0 ? 220.0 : 255.0;
    const double to = variant == 0 ? 700.0 : 820.0;
    const double wobbleRate = variant == 0 ? 16.0 : 19.0;
    Samples out(SecondsToSamples(0.55), 0.0f);
    Phasor carrier(0.0), modulator(0.0), wobble(0.0);
    Biquad air;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The spring: an exponential climb with a wobble that settles as it flies.
        const double climb = from * std::pow(to / from, SmoothStep(t, 0.26));
        // The wobble swings the pitch by 6% at first and by about 2.2% after 0.16 s.
        const double f = climb * (1.0 + 0.06 * SineAt(wobble.Advance(wobbleRate)) * std::exp(-t / 0.16));
        const double index = 0.7 * std::exp(-t / 0.08) + 0.1;
        // The modulator runs at the carrier's own frequency, so the sidebands fall on harmonics of
        // the note. As the index drops from 0.8 towards 0.1, the tone loses its overtones.
        const double boing = std::sin(kTwoPi * carrier.Advance(f) + index * SineAt(modulator.Advance(f)));
        if (i % 16 == 0) {
            air.SetBandPass(Glide(t, 450.0, 3200.0, 0.12), 1.4);
        }
        const double whoosh = 0.5 * air.Process(rng.Bipolar()) * SmoothStep(t, 0.05) * std::exp(-t / 0.12);
        out[i] = static_cast<float>(boing * Percussive(t, 0.008, 0.13) + whoosh);
    }
    AddRoom(out, ReverbSettings{0.35, 0.5, 0.008}, 0.12);
    FinishEffect(out, 0.001, 0.06);
    return out;
}

}  // namespace synth
