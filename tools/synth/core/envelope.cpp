// Envelope curves.
#include "synth/core/envelope.hpp"

#include <algorithm>
#include <cmath>

#include "synth/core/signal.hpp"

namespace synth {
namespace {

// Computes note and pitch curves purely from the time passed in, so calls share no state and may
// come in any order. HeldLevel covers attack and decay while a key is down. Adsr::At follows it up
// to the gate, then fades the level reached there, so a key let go in mid-attack releases from
// that lower level without a jump.
double HeldLevel(const Adsr& e, double t) {
    if (t < e.attack) {
        return SmoothStep(t, e.attack);
    }
    return e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) / e.decay);
}

}  // namespace

double Adsr::At(double t, double gate) const {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < gate) {
        return HeldLevel(*this, t);
    }
    const double since = t - gate;
    const double span = ReleaseEnd(gate) - gate;
    // A zero release makes the span zero and returns here, before either division below.
    if (since >= span) {
        return 0.0;
    }
    // Exponential tail, times a linear pull that lands it on zero instead of leaving a tiny step.
    return HeldLevel(*this, gate) * std::exp(-since / release) * (1.0 - since / span);
}

double Percussive(double t, double attack, double tau) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return SmoothStep(t, attack);
    }
    return std::exp(-(t - attack) / tau);
}

double SmoothStep(double t, double length) {
    if (t <= 0.0) {
        return 0.0;
    }
    // With the check above, this keeps a zero length away from the division.
    if (t >= length) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

double Glide(double t, double from, double to, double tau) {
    return to + (from - to) * std::exp(-std::max(t, 0.0) / tau);
}

}  // namespace synth
