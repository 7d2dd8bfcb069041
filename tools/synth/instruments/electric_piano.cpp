// Electric piano voice.
#include "synth/instruments/electric_piano.hpp"

#include <algorithm>
#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"
#include "synth/core/oscillators.hpp"

namespace synth {

// Renders one note sample by sample: two slightly detuned voices, each a sine whose phase is
// pushed by a second sine of the same frequency, are averaged with a short bell partial added,
// then filtered and shaped by the envelope.
Samples RenderElectricPiano(double hz, double gate, double velocity, Rng& rng) {
    // Low notes ring longer, as on the real thing.
    const double ring = std::clamp(2.2 * std::pow(220.0 / hz, 0.35), 0.6, 3.5);
    const Adsr envelope{0.003, ring, 0.0, 0.28};
    const std::size_t length = SecondsToSamples(envelope.ReleaseEnd(gate));
    Samples out(length, 0.0f);

    // Three cents is a factor of about 1.0017, so at 440 Hz the second voice runs near 440.76 Hz
    // and the pair beats about 0.76 times a second.
    const double detune = std::pow(2.0, 3.0 / 1200.0);
    Phasor carrierA(rng.Uniform()), modulatorA(rng.Uniform());
    Phasor carrierB(rng.Uniform()), modulatorB(rng.Uniform());
    Phasor tine(rng.Uniform());
    OnePole tone(4200.0 + 2500.0 * velocity);
    const double brightness = 0.5 + 1.4 * velocity;

    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // At velocity 1 the index starts at 1.9 + 0.22 = 2.12 and sinks towards 0.22, which keeps
        // some overtones in the tail.
        const double index = brightness * std::exp(-t / 0.22) + 0.22;
        const double a = std::sin(kTwoPi * carrierA.Advance(hz) + index * SineAt(modulatorA.Advance(hz)));
        const double b = std::sin(kTwoPi * carrierB.Advance(hz * detune) +
                                  index * SineAt(modulatorB.Advance(hz * detune)));
        // A partial above half the sample rate would fold back as a false lower tone, so high
        // notes go without it.
        const double bell = hz * 7.0 < 0.45 * kSampleRate
                                ? 0.10 * velocity * SineAt(tine.Advance(hz * 7.0)) * std::exp(-t / 0.035)
                                : 0.0;
        const double voice = 0.5 * (a + b) + bell;
        out[i] = static_cast<float>(tone.Process(voice) * envelope.At(t, gate) * (0.35 + 0.65 * velocity));
    }
    return out;
}

}  // namespace synth
