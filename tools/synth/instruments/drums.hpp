// Light percussion for the music: a soft round kick, a finger snap for the back beat, a shaker and a
// hi-hat. All are shaped noise or swept sines, kept quiet and short so the groove stays relaxed.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

Samples RenderKick(double velocity, Rng& rng);
Samples RenderSnap(double velocity, Rng& rng);
Samples RenderShaker(double velocity, Rng& rng);
/// Hi-hat; `ring` is its decay time constant (short = closed, longer = open).
Samples RenderHat(double velocity, double ring, Rng& rng);

}  // namespace synth
