// Finishing touches applied to every rendered sound before it is written: DC removal, click-free
// fades at the ends, peak normalisation and a soft limiter, plus the level measurements the tests
// and the tool's summary use.
#pragma once

#include "synth/core/reverb.hpp"
#include "synth/core/signal.hpp"

namespace synth {

/// Largest absolute sample.
double Peak(const Samples& samples);
/// Root mean square level.
double Rms(const Samples& samples);
/// Mean sample value.
double Mean(const Samples& samples);

/// High-passes out DC and subtracts what mean is left.
void RemoveDc(Samples& samples);
/// Raised-cosine fade in over `inSeconds` and fade out over `outSeconds`; the ends become exact zeros.
void FadeEnds(Samples& samples, double inSeconds, double outSeconds);
/// Scales so the peak sits at `peakDb` dBFS (does nothing to silence).
void NormalisePeak(Samples& samples, double peakDb);
/// Gentle tanh saturation above about -6 dBFS; sample by sample, so a periodic signal stays periodic.
void SoftLimit(Samples& samples);

/// Mixes a little room into a mono effect in place; the buffer must already hold the tail's length.
void AddRoom(Samples& samples, const ReverbSettings& settings, double wet);

/// The chain every sound effect goes through last: DC removal, fades, peak at -1 dBFS.
void FinishEffect(Samples& samples, double fadeInSeconds = 0.001, double fadeOutSeconds = 0.02);

}  // namespace synth
