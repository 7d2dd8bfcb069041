// catnap-levels: generates Catnap levels and checks that level files are valid and solvable.
//   catnap-levels generate --seed 7 --difficulty hard --out assets/levels/level_07.json
//   catnap-levels check assets/levels/*.json
//   catnap-levels list --dir assets/levels --loop-start 8
//   catnap-levels plan tools/levels/plan.json --dir assets/levels --jobs 4
//   catnap-levels curve assets/levels/levels.json
#include <iostream>

#include "cli/standard_output.hpp"
#include "levels/levels_command_line.hpp"

namespace {

int Run(int argc, char** argv) {
    levels::CommandLine line;
    const levels::CommandLineOutcome parsed =
        levels::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line);
    if (parsed.kind == levels::CommandLineOutcome::Exit) {
        (parsed.status == 0 ? std::cout : std::cerr) << parsed.message;
        return parsed.status;
    }
    return levels::RunCommandLine(line, std::cout, std::cerr);
}

}  // namespace

// A fault no command expects (a full disk, no memory) ends the program with its message, not an abort.
// A report that never reached standard output is no success either.
int main(int argc, char** argv) {
    try {
        return cli::FinishStandardOutput("catnap-levels", Run(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "catnap-levels: " << e.what() << "\n";
        return 1;
    }
}
