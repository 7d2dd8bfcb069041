// Bell and chime: additive partials, mostly harmonic with one stretched partial for shimmer. Used for
// the rising chime of a correct match, the sparkles of a vanishing box and the top of the win jingle.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

/// One chime of `hz`; `ring` is the fundamental's decay time constant in seconds.
Samples RenderBell(double hz, double velocity, double ring, Rng& rng);

}  // namespace synth
