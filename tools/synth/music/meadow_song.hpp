// "Meadow": the background loop. 32 bars at 100 BPM in F major (76.8 s): an intro with piano,
// bass and marimba, then a melody, a bridge that lifts to B-flat, and the melody again winding down
// into the intro's first chord, so the loop never seems to restart.
#pragma once

#include "synth/music/sequencer.hpp"

namespace synth {

Song MeadowSong();

}  // namespace synth
