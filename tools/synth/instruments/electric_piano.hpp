// Soft electric piano: the music's chord instrument. Two-operator FM (a 1:1 modulator whose index
// falls after the strike gives the bright-then-mellow bark of a tine piano), a short high tine
// partial on the attack, and a second voice detuned by a few cents for a gentle chorus.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

/// One electric piano note of `hz`, held `gate` seconds, `velocity` in 0..1.
Samples RenderElectricPiano(double hz, double gate, double velocity, Rng& rng);

}  // namespace synth
