// Amplitude and pitch envelopes, written as functions of time so that a note can be rendered in one
// pass. Every envelope here ends at exactly zero, which is what keeps note and effect ends click-free.
#pragma once

namespace synth {

/// Attack, decay, sustain, release. Times in seconds; the decay and release are exponential with the
/// given time constants, and the release is pulled to exactly zero at `ReleaseEnd`.
struct Adsr {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.2;

    /// Level at time `t` after note on, for a key held `gate` seconds.
    double At(double t, double gate) const;
    /// Time after note on at which the level reaches zero.
    double ReleaseEnd(double gate) const { return gate + 4.0 * release; }
};

/// Smooth rise over `attack`, then exponential decay with time constant `tau`.
double Percussive(double t, double attack, double tau);

/// Raised-cosine ramp from 0 (at t <= 0) to 1 (at t >= length).
double SmoothStep(double t, double length);

/// Exponential glide from `from` to `to` with time constant `tau` (frequencies, cutoffs).
double Glide(double t, double from, double to, double tau);

}  // namespace synth
