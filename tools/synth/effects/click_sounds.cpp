// Click sounds.
#include "synth/effects/click_sounds.hpp"

#include <array>
#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"
#include "synth/core/mastering.hpp"
#include "synth/core/oscillators.hpp"

namespace synth {
namespace {

// A soft tick: a falling sine ping with a breath of high noise on its front.
void AddTick(Samples& out, double at, double hz, double gain, Rng& rng) {
    // Each tick runs from here to the end of the buffer and is added, so ticks can overlap.
    const auto start = SecondsToSamples(at);
    Phasor phase(0.0);
    Biquad air = Biquad::HighPass(4000.0);
    for (std::size_t i = start; i < out.size(); ++i) {
        const double t = static_cast<double>(i - start) / kSampleRate;
        // The pitch glides from a quarter above `hz` down to it, 1875 to 1500 Hz for the button
        // click.
        const double ping =
            SineAt(phase.Advance(Glide(t, hz * 1.25, hz, 0.006))) * Percussive(t, 0.0007, 0.014);
        const double noise = 0.25 * air.Process(rng.Bipolar()) * Percussive(t, 0.0003, 0.0015);
        // Phase() is read after the ping has advanced the phasor, which locks the triangle one
        // octave above it. Compute the ping first, and advance only once per sample.
        out[i] += static_cast<float>(
            gain * (ping + 0.2 * TriangleAt(2.0 * phase.Phase()) * Percussive(t, 0.0007, 0.006) + noise));
    }
}

}  // namespace

// Layers a frequency-modulated blip, a pulse shaped by two band passes and a tiny noise pop. Blip
// and pulse share the pitch `f`, so they fuse into one voice.
Samples RenderClickCat(int variant, Rng& rng) {
    struct Shape {
        double hz;
        double rise;  ///< How far the pitch climbs on the "i" of "mip".
        double sag;   ///< How far it falls again at the end.
    };
    constexpr std::array<Shape, 3> shapes = {{{720.0, 0.45, 0.12}, {830.0, 0.38, 0.18}, {650.0, 0.5, 0.1}}};
    // Any variant number maps onto one of the three shapes.
    const Shape& shape = shapes[static_cast<std::size_t>(variant) % shapes.size()];

    Samples out(SecondsToSamples(0.22), 0.0f);
    Phasor carrier(0.0), modulator(0.0);
    BlepPulse voice;
    Biquad formantLow, formantHigh;
    Biquad popFilter = Biquad::LowPass(2500.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // For the first shape the pitch starts at 576 Hz (720 times 0.8) and climbs towards 900
        // (720 times 1.25); a full sag then takes it to 792. The sag's clock starts at 40 ms, when
        // the fast rise is nearly over.
        const double f = shape.hz * (0.8 + shape.rise * (1.0 - std::exp(-t / 0.016))) *
                         (1.0 - shape.sag * SmoothStep(t - 0.04, 0.09));
        // The modulator at twice the carrier puts the sidebands on odd harmonics. The index falls
        // from 1.05 towards 0.15, so the blip starts bright and ends almost a pure sine.
        const double index = 0.9 * std::exp(-t / 0.03) + 0.15;
        const double blip =
            std::sin(kTwoPi * carrier.Advance(f) + index * SineAt(modulator.Advance(2.0 * f)));
        // The vowel: two formants gliding from an "ee" towards an "ew".
        if (i % 8 == 0) {
            // Both formants are set at sample 0, before either filter is used, and then every 8
            // samples to follow the quick glide.
            formantLow.SetBandPass(Glide(t, 500.0, 380.0, 0.05), 4.0);
            formantHigh.SetBandPass(Glide(t, 2600.0, 1500.0, 0.05), 6.0);
        }
        const double pulse = voice.Next(f, 0.3);
        const double vowel = 0.6 * formantLow.Process(pulse) + 0.35 * formantHigh.Process(pulse);
        const double pop = 0.35 * popFilter.Process(rng.Bipolar()) * Percussive(t, 0.0003, 0.0015);
        // The pop stays outside the voice's envelope, so it sounds while the 4 ms attack is still
        // opening.
        out[i] = static_cast<float>((0.8 * blip + vowel) * Percussive(t, 0.004, 0.05) + pop);
    }
    AddRoom(out, ReverbSettings{0.3, 0.5, 0.005}, 0.12);
    FinishEffect(out);
    return out;
}

// Sums five decaying sine modes for the hollow body, with two filtered noise bursts for the
// contact.
Samples RenderClickBox(int variant, Rng& rng) {
    struct Mode {
        double hz;
        double amplitude;
        double tau;
    };
    // Higher modes are quieter and die sooner, so the knock starts bright and leaves a low hum.
    constexpr std::array<Mode, 5> modes = {{
        {172.0, 1.0, 0.045},
        {395.0, 0.55, 0.03},
        {730.0, 0.35, 0.02},
        {1290.0, 0.2, 0.012},
        {2140.0, 0.08, 0.008},
    }};
    // This multiplies frequencies, so 1.14 raises the pitch and suggests a smaller box: the lowest
    // mode goes from 172 to about 196 Hz.
    const double size = variant == 0 ? 1.0 : 1.14;
    Samples out(SecondsToSamples(0.24), 0.0f);
    // Sized from the mode table, so a new mode gets its own phasor.
    std::array<Phasor, modes.size()> phases;
    Biquad paper = Biquad::LowPass(1900.0 * size);
    Biquad rustle = Biquad::BandPass(3200.0, 1.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double body = 0.0;
        for (std::size_t m = 0; m < modes.size(); ++m) {
            body += modes[m].amplitude * SineAt(phases[m].Advance(modes[m].hz * size)) *
                    Percussive(t, 0.0008, modes[m].tau);
        }
        const double noise = rng.Bipolar();
        const double knock = 0.9 * paper.Process(noise) * Percussive(t, 0.0005, 0.008);
        // The rustle band stays at 3200 Hz for both variants; `size` scales only the modes and the
        // paper filter.
        const double fibre = 0.12 * rustle.Process(noise) * Percussive(t, 0.0005, 0.02);
        out[i] = static_cast<float>(0.55 * body + knock + fibre);
    }
    AddRoom(out, ReverbSettings{0.25, 0.6, 0.004}, 0.1);
    FinishEffect(out);
    return out;
}

Samples RenderUiClick(Rng& rng) {
    Samples out(SecondsToSamples(0.08), 0.0f);
    AddTick(out, 0.0, 1500.0, 1.0, rng);
    FinishEffect(out, 0.0005, 0.01);
    return out;
}

Samples RenderUiToggle(Rng& rng) {
    Samples out(SecondsToSamples(0.16), 0.0f);
    AddTick(out, 0.0, 950.0, 0.8, rng);
    // The second tick is louder and about a fifth higher. It starts at 55 ms, over whatever
    // remains of the first.
    AddTick(out, 0.055, 1420.0, 1.0, rng);
    FinishEffect(out, 0.0005, 0.015);
    return out;
}

}  // namespace synth
