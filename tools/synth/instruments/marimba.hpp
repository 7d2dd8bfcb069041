// Marimba: modal synthesis of a struck wooden bar. Three partials tuned like a real marimba bar
// (1, ~4 and ~10 times the fundamental), each dying away at its own rate, plus a soft mallet thump.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

/// One marimba stroke of `hz`; `velocity` in 0..1 also brightens the stroke.
Samples RenderMarimba(double hz, double velocity, Rng& rng);

}  // namespace synth
