// The level plan: a small JSON file that lists, level by level, the seed and generator settings of a
// whole level set, so the shipped levels can be rebuilt exactly with one command (`catnap-levels plan`).
//
//   { "version": 1, "loopedLevelStartIndex": 8,
//     "levels": [ { "note": "tutorial", "seed": 1, "columns": 4, "rows": 5, "difficulty": "easy",
//                   "kinds": 1, "boxes": 1, "tutorial": true }, ... ] }
//
// "loopedLevelStartIndex" (8 when left out) must be the index of one of the plan's levels; it is
// checked as the plan is read, before any level file is written. Every field of a level but "seed" is
// optional and falls back to the difficulty preset. A "target" object ({ "minDeadFirstMoves": 1,
// "maxBoxedInCats": 4, ... }) replaces the preset's target; the bounds it leaves out are open.
// "lighting" names the level's lighting preset, "intro" the card that introduces something new at the
// level's start, and "allowClosest": true lets the level closest to the target stand in when no layout
// meets it (the plan fails otherwise). A plan level takes the presets' first values
// (solver::PresetRevision::First), as its levels were made with, and tries 60 layouts unless "attempts"
// says otherwise, with no budget over all of them unless "stateBudget" sets one (the generator's own
// defaults are higher and budgeted; the plan keeps what its levels were made with).
#pragma once

#include <string>
#include <vector>

#include "levels/levels_commands.hpp"

namespace levels {

struct PlannedLevel {
    std::string note;  ///< what the level is for; shown by `plan`
    GenerateRequest request;
    /// Whether the closest level may stand in when no layout meets the target ("allowClosest").
    bool allowClosest = false;
};

struct LevelPlan {
    int loopedLevelStartIndex = 8;
    std::vector<PlannedLevel> levels;
};

/// Parses a plan; on faults returns false with every fault in `error`, one line each naming the source,
/// the item and what is wrong.
bool ParseLevelPlan(const std::string& text, const std::string& source, LevelPlan& out, std::string& error);
bool LoadLevelPlan(const std::string& path, LevelPlan& out, std::string& error);

}  // namespace levels
