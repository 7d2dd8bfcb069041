// The plain form of the solver's search, kept as the yardstick the fast search is checked and timed
// against: the same pruning rules and the same move order as Solve, but each position is keyed by a
// byte string and its moves are found by one flood fill per cat and box (LevelModel::IsAllowed). It
// must give exactly Solve's answer: verdict, solution, figures and number of states.
#pragma once

#include "content/level_data.hpp"
#include "solver/solver.hpp"

namespace solver {

SolveResult ReferenceSolve(const content::LevelData& level, const SolveOptions& options = {});

}  // namespace solver
