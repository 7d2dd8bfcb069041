// catnap-sim: runs the real game without a window and prints what happens as JSON lines.
//   catnap-sim --data-dir /tmp/run --level-number 3 --script replay.txt
//   echo "wait 2" | catnap-sim --script -
//   catnap-sim --autoplay --levels 5
// A wrong option or script line exits with status 2; SIGTERM or SIGINT stops any run at its next frame,
// with the preferences saved and a temporary data folder removed, and exits with 128 + the signal.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "cli/finite_number.hpp"
#include "cli/whole_number.hpp"
#include "engine/preference_store.hpp"
#include "sim/simulation.hpp"

namespace {

constexpr std::uintmax_t kMaxScriptBytes = 16 * 1024 * 1024;

extern "C" void OnStopSignal(int signal) {
    sim::Simulation::RequestStop(signal);
}

// Reads a script file, refusing what is not one (a folder, a pipe left open, a device, a huge file).
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        error = path + ": no such file";
        return false;
    }
    if (!fs::is_regular_file(st)) {
        error =
            path + (fs::is_directory(st) ? ": is a folder, not a script file" : ": is not a regular file");
        return false;
    }
    if (fs::file_size(path, ec) > kMaxScriptBytes) {
        error = path + ": is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::string StopMessage(int signal) {
    return std::string("stopped by ") + (signal == SIGTERM  ? "SIGTERM"
                                         : signal == SIGINT ? "SIGINT"
                                                            : "a signal");
}

}  // namespace

int Run(int argc, char** argv) {
    CLI::App app{"Catnap headless runner: plays the game without a window and prints every event as JSON."};
    sim::SimOptions options;
    std::string dataDir, assetsDir = options.assetsDir.string(), script;
    app.add_option("--data-dir", dataDir, "folder of the preference file (default: a temporary folder)")
        ->check(CLI::Validator(engine::PreferenceStore::FolderProblem, "DIR"));
    app.add_option("--assets", assetsDir, "the game's assets folder")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    auto* level =
        app.add_option("--level", options.levelFile, "play this level file directly after start-up");
    app.add_option("--level-number", options.levelNumber, "store this level number before start-up")
        ->transform(cli::WholeNumber(1, 1000000))
        ->excludes(level);
    app.add_option("--seed", options.seed, "the runtime's random seed")
        ->transform(cli::WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_option("--script", script, "script file, or - for standard input (see docs/headless.md)");
    app.add_option("--max-seconds", options.maxSeconds, "stop with a failure after this much game time")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double seconds = 0;
                if (!cli::ParseFiniteNumber(text, seconds) || seconds <= 0 || seconds > sim::kMaxRunSeconds)
                    return "must be a number of seconds above 0 and at most 10000000, not \"" + text + "\"";
                return {};
            },
            "SECONDS", "seconds"))
        ->capture_default_str();
    bool autoplay = false;
    int levels = 1;
    app.add_flag("--autoplay", autoplay,
                 "after the script, finish the level with the solver's moves as taps");
    app.add_option("--levels", levels, "with --autoplay: levels to finish in a row")
        ->transform(cli::WholeNumber(1, 1000000))
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "catnap-sim: " << e.what() << "\nRun with --help for more information.\n";
        return sim::kRunBadLine;
    }
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;

    std::vector<sim::ScriptCommand> commands;
    if (!script.empty()) {
        std::string text, error;
        if (script == "-") {
            std::stringstream in;
            in << std::cin.rdbuf();
            text = in.str();
        } else if (!ReadScriptFile(script, text, error)) {
            std::cerr << "catnap-sim: --script " << error << "\n";
            return sim::kRunBadLine;
        }
        if (!sim::ParseScript(text, script == "-" ? "stdin" : script, commands, error)) {
            std::cerr << "catnap-sim: " << error << "\n";
            return sim::kRunBadLine;
        }
    }

    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    auto stopped = [](const std::string& error) {
        std::cerr << "catnap-sim: " << StopMessage(sim::Simulation::StopSignal()) << " (" << error << ")\n";
        return 128 + sim::Simulation::StopSignal();
    };

    sim::Simulation simulation(options, std::cout);
    std::string error;
    if (!simulation.Start(error)) {
        std::cerr << "catnap-sim: " << error << "\n";
        return sim::kRunFailed;
    }
    sim::RunStatus status = simulation.Run(commands, error);
    if (status == sim::kRunStopped)
        return stopped(error);
    if (status != sim::kRunOk) {
        std::cout.flush();
        std::cerr << "catnap-sim: " << (script == "-" ? "stdin" : script) << ": " << error << "\n";
        return status;
    }
    if (autoplay)
        status = simulation.Autoplay(levels, error);
    std::cout.flush();
    if (status == sim::kRunStopped)
        return stopped(error);
    if (status != sim::kRunOk)
        std::cerr << "catnap-sim: " << error << "\n";
    return status;
}

// A fault no command expects (a full disk, no memory) ends the program with its message, not an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "catnap-sim: " << e.what() << "\n";
        return sim::kRunFailed;
    }
}
