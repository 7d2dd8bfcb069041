// Answers to a pair check: a gentle two-note "uh-uh" when the box has no room for the cat, and a
// bright rising chime when the cat sets off.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

Samples RenderMatchWrong(Rng& rng);
Samples RenderMatchCorrect(Rng& rng);

}  // namespace synth
