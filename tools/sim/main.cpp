// catnap-sim: runs the real game without a window and prints what happens as JSON lines.
//   catnap-sim --data-dir /tmp/run --level-number 3 --script replay.txt
//   echo "wait 2" | catnap-sim --script -
//   catnap-sim --autoplay --levels 5
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

#include "sim/simulation.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Catnap headless runner: plays the game without a window and prints every event as JSON."};
    sim::SimOptions options;
    std::string dataDir, assetsDir = options.assetsDir.string(), script;
    app.add_option("--data-dir", dataDir, "folder of the preference file (default: a temporary folder)");
    app.add_option("--assets", assetsDir, "the game's assets folder")->capture_default_str();
    auto* level =
        app.add_option("--level", options.levelFile, "play this level file directly after start-up");
    app.add_option("--level-number", options.levelNumber, "store this level number before start-up")
        ->check(CLI::PositiveNumber)
        ->excludes(level);
    app.add_option("--seed", options.seed, "the runtime's random seed");
    app.add_option("--script", script, "script file, or - for standard input (see docs/headless.md)");
    app.add_option("--max-seconds", options.maxSeconds, "stop with a failure after this much game time")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    bool autoplay = false;
    int levels = 1;
    app.add_flag("--autoplay", autoplay,
                 "after the script, finish the level with the solver's moves as taps");
    app.add_option("--levels", levels, "with --autoplay: levels to finish in a row")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;

    std::vector<sim::ScriptCommand> commands;
    if (!script.empty()) {
        std::stringstream text;
        if (script == "-") {
            text << std::cin.rdbuf();
        } else {
            std::ifstream in(script, std::ios::binary);
            if (!in) {
                std::cerr << "catnap-sim: " << script << ": cannot be opened\n";
                return sim::kRunBadLine;
            }
            text << in.rdbuf();
        }
        std::string error;
        if (!sim::ParseScript(text.str(), script == "-" ? "stdin" : script, commands, error)) {
            std::cerr << "catnap-sim: " << error << "\n";
            return sim::kRunBadLine;
        }
    }

    sim::Simulation simulation(options, std::cout);
    std::string error;
    if (!simulation.Start(error)) {
        std::cerr << "catnap-sim: " << error << "\n";
        return sim::kRunFailed;
    }
    sim::RunStatus status = simulation.Run(commands, error);
    if (status != sim::kRunOk) {
        std::cout.flush();
        std::cerr << "catnap-sim: " << (script == "-" ? "stdin" : script) << ": " << error << "\n";
        return status;
    }
    if (autoplay)
        status = simulation.Autoplay(levels, error);
    std::cout.flush();
    if (status != sim::kRunOk)
        std::cerr << "catnap-sim: " << error << "\n";
    return status;
}
