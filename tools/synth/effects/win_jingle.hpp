// The level-complete jingle: a quick rising arpeggio of F major on marimba and chimes, landing on a
// warm held chord with sparkles on top; about two seconds, in the key of the background music.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

Samples RenderWin(Rng& rng);

}  // namespace synth
