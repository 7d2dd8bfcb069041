// catnap-sim: runs the real game without a window and prints what happens as JSON lines.
//   catnap-sim --data-dir /tmp/run --level-number 3 --script replay.txt
//   echo "wait 2" | catnap-sim --script -
//   catnap-sim --autoplay --levels 5
// A wrong option or script line exits with status 2; SIGTERM or SIGINT stops any run at its next frame,
// with the preferences saved and a temporary data folder removed, and exits with 128 + the signal. A
// last save of the preferences that failed, or events that could not be written, exit with status 1.
#include <csignal>
#include <iostream>

#include "cli/standard_output.hpp"
#include "sim/sim_command_line.hpp"
#include "sim/sim_script.hpp"

namespace {

extern "C" void OnStopSignal(int signal) {
    sim::Simulation::RequestStop(signal);
}

std::string StopMessage(int signal) {
    return std::string("stopped by ") + (signal == SIGTERM  ? "SIGTERM"
                                         : signal == SIGINT ? "SIGINT"
                                                            : "a signal");
}

int Run(int argc, char** argv) {
    // A reader that goes away (`catnap-sim ... | head -1`) makes writes fail instead of killing the
    // program, so the run stops as it does at a signal: the preferences saved, a temporary data folder
    // removed.
    std::signal(SIGPIPE, SIG_IGN);
    sim::CommandLine line;
    const sim::CommandLineOutcome parsed =
        sim::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line);
    if (parsed.kind != sim::CommandLineOutcome::Run) {
        (parsed.kind == sim::CommandLineOutcome::UsageError ? std::cerr : std::cout) << parsed.message;
        return parsed.exitCode();
    }
    const std::string& script = line.script;
    const std::string scriptName = script == "-" ? "stdin" : script;

    std::vector<sim::ScriptCommand> commands;
    if (!script.empty()) {
        std::string text, error;
        const bool read = script == "-" ? sim::ReadScriptStream(std::cin, scriptName, text, error)
                                        : sim::ReadScriptFile(script, text, error);
        if (!read) {
            std::cerr << "catnap-sim: --script " << error << "\n";
            return sim::kRunBadLine;
        }
        if (!sim::ParseScript(text, scriptName, commands, error)) {
            std::cerr << "catnap-sim: " << error << "\n";
            return sim::kRunBadLine;
        }
    }

    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);

    sim::Simulation simulation(line.options, std::cout);
    std::string error;
    if (!simulation.Start(error)) {
        std::cerr << "catnap-sim: " << error << "\n";
        return sim::kRunFailed;
    }
    sim::RunStatus status = simulation.Run(commands, error);
    if (status == sim::kRunOk && line.autoplay)
        status = simulation.Autoplay(line.levels, error);
    else if (status != sim::kRunOk && status != sim::kRunStopped)
        error = scriptName + ": " + error;
    // The last save is waited for here, while its log line can still reach the events.
    std::string saveError;
    const bool saved = simulation.SavePreferences(saveError);
    std::cout.flush();  // the events come before what is said about them
    if (status == sim::kRunStopped) {
        std::cerr << "catnap-sim: " << StopMessage(sim::Simulation::StopSignal()) << " (" << error << ")\n";
        if (!saved)
            std::cerr << "catnap-sim: " << saveError << "\n";
        return 128 + sim::Simulation::StopSignal();
    }
    if (status != sim::kRunOk)
        std::cerr << "catnap-sim: " << error << "\n";
    if (!saved) {
        std::cerr << "catnap-sim: " << saveError << "\n";
        if (status == sim::kRunOk)
            status = sim::kRunFailed;
    }
    return status;
}

}  // namespace

// A fault no command expects (a full disk, no memory) ends the program with its message, not an abort.
int main(int argc, char** argv) {
    try {
        return cli::FinishStandardOutput("catnap-sim", Run(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "catnap-sim: " << e.what() << "\n";
        return sim::kRunFailed;
    }
}
