// Filter coefficients and processing (transposed direct form II).
#include "synth/core/filters.hpp"

#include <algorithm>
#include <cmath>

#include "synth/core/signal.hpp"

namespace synth {
namespace {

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
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * ClampHz(hz) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    SetCoefficients(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

void Biquad::SetCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

double Biquad::Process(double x) {
    const double y = _b0 * x + _z1;
    _z1 = _b1 * x - _a1 * y + _z2;
    _z2 = _b2 * x - _a2 * y;
    return y;
}

OnePole::OnePole(double hz) : _coefficient(1.0 - std::exp(-kTwoPi * ClampHz(hz) / kSampleRate)) {}

double OnePole::Process(double x) {
    _state += _coefficient * (x - _state);
    return _state;
}

double DcBlocker::Process(double x) {
    // Pole at 0.9995: corner near 3.5 Hz at 44.1 kHz.
    const double y = x - _lastIn + 0.9995 * _lastOut;
    _lastIn = x;
    _lastOut = y;
    return y;
}

}  // namespace synth
