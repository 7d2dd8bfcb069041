// Waveform maths for the oscillators.
#include "synth/core/oscillators.hpp"

#include <cmath>

#include "synth/core/signal.hpp"

namespace synth {
namespace {

// PolyBLEP residual around a discontinuity at phase 0; `dt` is the phase step per sample.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    // Rounding down also brings negative phases into range: -0.25 becomes 0.75.
    return phase - std::floor(phase);
}

}  // namespace

double SineAt(double phase) {
    return std::sin(kTwoPi * phase);
}

double TriangleAt(double phase) {
    const double p = Wrap(phase);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

double Phasor::Advance(double hz) {
    const double before = phase_;
    phase_ = Wrap(phase_ + hz / kSampleRate);
    // Returning the old phase makes the first sample use the start phase.
    return before;
}

double BlepSaw::Next(double hz) {
    const double dt = hz / kSampleRate;
    const double p = phasor_.Advance(hz);
    // The ramp drops from 1 to -1 at the wrap; subtracting the residual rounds that edge, so phase
    // 0 gives 0 instead of -1.
    return 2.0 * p - 1.0 - PolyBlep(p, dt);
}

double BlepPulse::Next(double hz, double width) {
    const double dt = hz / kSampleRate;
    const double p = phasor_.Advance(hz);
    double value = p < width ? 1.0 : -1.0;
    value += PolyBlep(p, dt);
    // Shifts the phase so the falling edge sits at 0, where the residual is centred: with width
    // 0.25, p = 0.25 wraps to 0.
    value -= PolyBlep(Wrap(p - width + 1.0), dt);
    return value;
}

}  // namespace synth
