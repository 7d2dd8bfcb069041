// Filter coefficients and processing (transposed direct form II).
#include "synth/core/filters.hpp"

#include <algorithm>
#include <cmath>

#include "synth/core/signal.hpp"

namespace synth {
namespace {

// Derives filter coefficients from a frequency and runs samples through them one at a time. The
// factories build a Biquad through the matching setter, and each setter ends in SetCoefficients,
// which Process then reads. Clamping below half the sample rate keeps sin(w) positive, so with a
// positive q the divisor a0 stays above zero.
double ClampHz(double hz) {
    return std::clamp(hz, 10.0, 0.45 * kSampleRate);
}

}  // namespace

Biquad Biquad::LowPass(double hz, double q) {
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
}

Biquad Biquad::HighPass(double hz, double q) {
    Biquad f;
    f.SetHighPass(hz, q);
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

Biquad Biquad::Peaking(double hz, double q, double gainDb) {
    Biquad f;
    f.SetPeaking(hz, q, gainDb);
    return f;
}

void Biquad::SetLowPass(double hz, double q) {
    const double w = kTwoPi * ClampHz(hz) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    SetCoefficients((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighPass(double hz, double q) {
    const double w = kTwoPi * ClampHz(hz) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    SetCoefficients((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(double hz, double q) {
    const double w = kTwoPi * ClampHz(hz) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    SetCoefficients(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetPeaking(double hz, double q, double gainDb) {
    // The square root of the linear gain: the numerator multiplies by it and the denominator
    // divides, so the centre gets its square. For 12 dB this is about 1.995, and the centre gain
    // about 3.98.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * ClampHz(hz) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    SetCoefficients(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

// Dividing by a0 lets Process skip that term. The delay state z1_ and z2_ is left alone, so
// retuning in mid-signal carries on from the running sound.
void Biquad::SetCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

double Biquad::Process(double x) {
    const double y = b0_ * x + z1_;
    // Needs the previous z2_, so it must run before the next line overwrites it.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

// At 44.1 kHz, 1000 Hz gives about 0.133: a step from 0 to 1 reads 0.133, then 0.248.
OnePole::OnePole(double hz) : coefficient_(1.0 - std::exp(-kTwoPi * ClampHz(hz) / kSampleRate)) {}

double OnePole::Process(double x) {
    state_ += coefficient_ * (x - state_);
    return state_;
}

double DcBlocker::Process(double x) {
    // Pole at 0.9995: corner near 3.5 Hz at 44.1 kHz.
    const double y = x - lastIn_ + 0.9995 * lastOut_;
    lastIn_ = x;
    lastOut_ = y;
    return y;
}

}  // namespace synth
