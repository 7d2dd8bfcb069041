// The command line of catnap-levels, parsed with CLI11 apart from the program so the tests can try it.
// Parsing never exits the process: it says whether to run a command or to stop, with the status and the
// text to print (help with 0; a wrong option with the library's status for its kind of fault, 105 for a
// refused value, 106 for a missing one, since 1 and 2 already say how a command ended).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "levels/levels_commands.hpp"

namespace levels {

/// The bounds of the difficulty target given to `generate`; each one given replaces the preset's.
struct TargetBounds {
    std::optional<int> minDeadFirstMoves, maxDeadFirstMoves;
    std::optional<int> minBoxedInCats, maxBoxedInCats;
    std::optional<int> minForcedSteps, maxForcedSteps;
    std::optional<double> minMeanClasses, maxMeanClasses;

    bool any() const;
    /// Replaces the bounds of `target` that were given.
    void ApplyTo(solver::DifficultyRange& target) const;
};

/// What the command line asks for: one command and its settings.
struct CommandLine {
    enum class Command { Generate, Check, List, Plan, Curve };
    Command command = Command::Check;
    GenerateRequest generate;
    TargetBounds bounds;
    std::vector<std::string> files;  ///< check
    ListRequest list;
    std::string planFile;
    std::string planDir = "assets/levels";
    int jobs = 1;
    std::string curveList = "assets/levels/levels.json";
};

struct CommandLineOutcome {
    enum Kind { Run, Exit } kind = Run;
    /// With Exit: the program's status, and the text to print (standard output when the status is 0,
    /// standard error otherwise).
    int status = 0;
    std::string message;
};

/// Parses `args` (without the program name); fills `out` when the outcome is Run.
CommandLineOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine& out);

/// Runs the command asked for; the result is the program's exit status.
int RunCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace levels
