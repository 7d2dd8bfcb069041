// The command line of catnap-sim, parsed with CLI11 apart from the program so the tests can try it.
// Parsing never exits the process: it says whether to run, to stop with success (--help) or to stop with
// a usage error (status 2), and hands back the text to print.
#pragma once

#include <string>
#include <vector>

#include "sim/simulation.hpp"

namespace sim {

/// What the command line asks for.
struct CommandLine {
    SimOptions options;
    /// The script file, "-" for standard input, or empty for no script.
    std::string script;
    bool autoplay = false;
    /// Levels to finish in a row with --autoplay.
    int levels = 1;
};

struct CommandLineOutcome {
    enum Kind { Run, ExitSuccess, UsageError } kind = Run;
    /// Help, or the error with a hint; printed to standard output for success, standard error otherwise.
    std::string message;
    int exitCode() const { return kind == UsageError ? kRunBadLine : kRunOk; }
};

/// Parses `args` (without the program name); fills `out` when the outcome is Run.
CommandLineOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine& out);

}  // namespace sim
