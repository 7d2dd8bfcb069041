// Soft breathy lead for the melody, somewhere between an ocarina and a flute: a sine with a few
// weak harmonics, a small pitch scoop into each note, delayed vibrato and a whisper of breath noise.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

/// One lead note of `hz`, held `gate` seconds.
Samples RenderSoftLead(double hz, double gate, double velocity, Rng& rng);

}  // namespace synth
