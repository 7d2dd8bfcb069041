// Board events: the sparkly poof of a full box vanishing, and the swirling riffle of a shuffle.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

Samples RenderBoxDisappear(Rng& rng);
Samples RenderShuffle(Rng& rng);

}  // namespace synth
