// The cats' own sounds: soft padded footsteps (several variants so a walk never repeats one step)
// and a springy jump up into a box.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

inline constexpr int kCatWalkVariants = 4;
inline constexpr int kCatJumpVariants = 2;

/// One padded step; `variant` in [0, kCatWalkVariants).
Samples RenderCatWalk(int variant, Rng& rng);
/// A springy "boing" sweeping up with a little whoosh; `variant` in [0, kCatJumpVariants).
Samples RenderCatJump(int variant, Rng& rng);

}  // namespace synth
