// Round, soft bass: a sine fundamental with a touch of second harmonic and a low-passed saw whose
// filter closes after the pluck, so lines sound warm and never buzzy.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

/// One bass note of `hz`, held `gate` seconds.
Samples RenderBass(double hz, double gate, double velocity, Rng& rng);

}  // namespace synth
