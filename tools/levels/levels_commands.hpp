// The commands of catnap-levels, apart from the command line itself: generate one level from a seed
// and settings, and check level files (valid and solvable). Output goes to the given streams and the
// result is the program's exit status, so tests can run a command as the program would.
#pragma once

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
    std::optional<int> attempts;
    std::string out;
};

/// "easy", "medium" or "hard".
std::optional<solver::DifficultyPreset> ParseDifficulty(const std::string& name);

/// The generator settings for a request, or the reason there are none.
std::optional<solver::GeneratorSettings> SettingsFor(const GenerateRequest& request, std::string& error);

/// One line of difficulty figures, as `generate` and `check` print them.
std::string DescribeFigures(const solver::SolveResult& result);

/// Generates a level and writes it to request.out. 0 on success, 1 on a failure (told on err).
int RunGenerate(const GenerateRequest& request, std::ostream& out, std::ostream& err);

/// Checks every file: valid, and proven solvable. 0 only when every file is both.
int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace levels
