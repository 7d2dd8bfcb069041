// The level generator of the level builder: from a seed and settings it makes a level that the solver
// proves solvable, trying new layouts and repairing cat IDs until one is, and picking among them the
// one whose difficulty figures fall inside the wanted range. The same seed and settings give the same
// level on every machine: the generator draws from std::mt19937 through its own uniform helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/level_data.hpp"
#include "solver/solver.hpp"

namespace solver {

/// A range of difficulty figures; a level meets it when every figure lies inside (ends included).
struct DifficultyRange {
    int minDeadFirstMoves = 0;
    int maxDeadFirstMoves = 1 << 30;
    int minBoxedInCats = 0;
    int maxBoxedInCats = 1 << 30;
    int minForcedSteps = 0;
    int maxForcedSteps = 1 << 30;
    double minMeanClasses = 0;
    double maxMeanClasses = 1e9;

    bool Contains(const DifficultyFigures& f) const;
};

enum class DifficultyPreset { Easy, Medium, Hard };

struct GeneratorSettings {
    int columns = 6;  ///< 4 to 8, at most rows (the board fits a phone held upright)
    int rows = 8;     ///< 5 to 11
    int kinds = 3;    ///< number of cat IDs, 1 or more, at most boxes
    int boxes = 4;    ///< number of boxes
    int minCatsPerBox = 2;
    int maxCatsPerBox = 4;
    double bigBoxShare = 0.25;    ///< share of boxes that are big: 2x2 (or 2-cell) and take the most cats
    double twoCellShare = 0.4;    ///< share of the other boxes that cover two cells (1x2 or 2x1) not one
    double mixedBoxShare = 0.0;   ///< share of boxes that take two cat IDs
    double rockShare = 0.05;      ///< share of the board made rocks
    double middleBoxShare = 0.0;  ///< share of boxes placed mid-board, in the cats' way
    DifficultyRange target;
    /// Layouts tried before settling for the closest. Most layouts of the larger boards miss a trap
    /// target, and an attempt costs well under a millisecond, so many are tried; the state budget below
    /// bounds what they cost together.
    int attempts = 1000;
    /// Search states all attempts together may expand (the repairs and first-move analyses included);
    /// no search goes past it, and once it is spent no new layout is tried (the level kept then has
    /// its first moves counted in full, within the solver's own budgets). 0: no limit (the attempts alone
    /// bound the work). A count rather than a time, so the same seed gives the same level on every machine.
    std::size_t stateBudget = 250'000;
    /// Search states one attempt may expand (its repairs and first-move analyses included) before the
    /// generator gives up on the layout's remaining questions, as the budget above does (first moves
    /// left unasked count as unknown, never as dead); 0: no limit. The few layouts whose analysis runs
    /// long would otherwise spend most of the budget: a trap layout costs a few hundred to a few
    /// thousand states.
    std::size_t attemptBudget = 0;
};

/// Which values the presets take. The shipped levels were made with the first; the second crowds the
/// medium boards over 60 cells as much as the smaller ones and gives them more rocks, since their
/// layouts were too open for a trap (about one in 1,500 had one at 8 x 11). The third gives the
/// medium and hard boards over 60 cells six cat IDs, and hard boards there fewer mixed and mid-board
/// boxes: with fewer cats of each ID a wrong cat more often takes a place that only another could
/// fill (at 8 x 11 about one medium layout in 15 has a trap, against one in 170 with three IDs), and
/// it bounds each attempt's searches (attemptBudget).
enum class PresetRevision { First, Second, Third };

/// Settings for a preset on a board size; the other fields keep their defaults.
GeneratorSettings PresetSettings(DifficultyPreset preset, int columns, int rows,
                                 PresetRevision revision = PresetRevision::Third);

/// Empty when the settings can make a level, otherwise what is wrong with them.
std::string CheckSettings(const GeneratorSettings& settings);

struct GeneratedLevel {
    content::LevelData level;
    SolveResult solve;               ///< the solver's answer for the level (always Solvable when ok)
    int attempts = 0;                ///< layouts tried
    std::size_t statesSearched = 0;  ///< search states of all attempts together
    bool metTarget = false;          ///< whether the figures lie in settings.target
    std::string error;               ///< set when no solvable level was found (or the settings are wrong)

    bool ok() const { return error.empty(); }
};

/// Makes a solvable level. When no attempt meets the target, the solvable level closest to it is
/// returned with metTarget false.
GeneratedLevel GenerateLevel(std::uint64_t seed, const GeneratorSettings& settings);

}  // namespace solver
