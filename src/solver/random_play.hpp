// How often a player who picks moves blindly gets stuck: many plays of a level, each choosing every
// move at random among the moves the game allows (a cat and a box that wants its ID, with a path over
// free cells), counted stuck when no move is left before the last box is full (the game would have to
// shuffle). The plays are seeded, so the figure is the same on every machine.
#pragma once

#include <cstdint>

#include "content/level_data.hpp"

namespace solver {

struct RandomPlayFigures {
    int plays = 0;
    int stuck = 0;           ///< plays that ran out of moves before the level was finished
    double meanStuckAt = 0;  ///< mean share of the cats already sent when a stuck play stopped
    double StuckRate() const { return plays > 0 ? double(stuck) / plays : 0.0; }
};

RandomPlayFigures PlayAtRandom(const content::LevelData& level, int plays, std::uint64_t seed = 1);

}  // namespace solver
