// The commands of catnap-levels, apart from the command line itself: generate one level from a seed
// and settings, check level files (valid and solvable), write the level list of a folder, and build a
// whole level set from a plan file. Output goes to the given streams and the result is the program's
// exit status, so tests can run a command as the program would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "solver/level_generator.hpp"
#include "solver/solver.hpp"

namespace levels {

/// What `generate` was asked for; unset fields take the difficulty preset's values.
struct GenerateRequest {
    std::uint64_t seed = 0;
    int columns = 6;
    int rows = 8;
    std::string difficulty = "medium";
    std::optional<int> kinds;
    std::optional<int> boxes;
    std::optional<int> minCatsPerBox;
    std::optional<int> maxCatsPerBox;
    std::optional<double> bigBoxShare;
    std::optional<double> rockShare;
    std::optional<double> twoCellShare;
    std::optional<double> mixedBoxShare;
    std::optional<double> middleBoxShare;
    std::optional<int> attempts;
    /// The presets' values; a plan keeps the ones its levels were made with.
    solver::PresetRevision presets = solver::PresetRevision::Third;
    /// Search states all attempts together may expand; 0 for no limit.
    std::optional<std::size_t> stateBudget;
    /// Search states one attempt may expand; 0 for no limit. Unset: the preset's.
    std::optional<std::size_t> attemptBudget;
    /// Replaces the preset's difficulty target when set.
    std::optional<solver::DifficultyRange> target;
    /// Marks the written level as the tutorial level (does not change the board).
    bool tutorial = false;
    /// Lighting preset named in the written level (empty: the level format's default).
    std::string lighting;
    /// Intro card the written level shows at its start (empty: none).
    std::string intro;
    /// Whether to write the level closest to the target when no layout meets it (the command still
    /// fails).
    bool writeClosest = false;
    std::string out;
};

/// What `list` was asked for.
struct ListRequest {
    /// Folder of level files; the list names them relative to its parent (the assets folder).
    std::string dir = "assets/levels";
    /// The list file; empty means levels.json inside `dir`.
    std::string out;
    int loopStart = 8;
};

/// "easy", "medium" or "hard".
std::optional<solver::DifficultyPreset> ParseDifficulty(const std::string& name);

/// The generator settings for a request, or the reason there are none.
std::optional<solver::GeneratorSettings> SettingsFor(const GenerateRequest& request, std::string& error);

/// One line of difficulty figures, as `generate` and `check` print them.
std::string DescribeFigures(const solver::SolveResult& result);

/// Generates a level and writes it to request.out. 0 on success, 1 on a failure (told on err), 2
/// when no layout met the difficulty target (nothing written unless request.writeClosest).
int RunGenerate(const GenerateRequest& request, std::ostream& out, std::ostream& err);

/// Checks every file: valid, and proven solvable. 0 only when every file is both.
int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

/// Writes the level list of a folder, labelled as the level controller labels its list. Refuses a
/// folder without levels, a level file that does not load, and a loop start outside the list.
int RunList(const ListRequest& request, std::ostream& out, std::ostream& err);

/// Generates every level of a plan file (level_001.json, level_002.json, ... in `dir`, `jobs` levels
/// at a time; the files do not depend on it) and then writes the folder's level list with the plan's
/// loop start. A level that misses its target fails the plan unless its entry allows the closest.
int RunPlan(const std::string& planFile, const std::string& dir, std::ostream& out, std::ostream& err,
            int jobs = 1);

}  // namespace levels
