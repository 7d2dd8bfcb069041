// catnap-sim's options: every value is checked as typed, and a wrong one names its flag.
#include "sim/sim_command_line.hpp"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>

#include "cli/finite_number.hpp"
#include "cli/path_option.hpp"
#include "cli/whole_number.hpp"
#include "engine/preference_store.hpp"

namespace sim {

// Options are parsed into the local `parsed` and moved to `out` on the last step, so `out` keeps
// its old contents after --help or any usage error. CLI11 reports both by throwing; here each
// throw becomes an outcome, and the process goes on.
CommandLineOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
    CLI::App app{"Catnap headless runner: plays the game without a window and prints every event as JSON.",
                 "catnap-sim"};
    CommandLine parsed;
    SimOptions& options = parsed.options;
    // CLI11 fills plain strings, which become paths after the parse. `assetsDir` starts from the
    // default, so leaving the flag out keeps that folder and the help can show it.
    std::string dataDir, assetsDir = options.assetsDir.string();
    app.add_option("--data-dir", dataDir, "folder of the preference file (default: a temporary folder)")
        ->check(cli::PathGiven("a folder"))
        ->check(CLI::Validator(engine::PreferenceStore::FolderProblem, "DIR"));
    app.add_option("--assets", assetsDir, "the game's assets folder")
        ->check(cli::PathGiven("a folder"))
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    auto* level = app.add_option("--level", options.levelFile, "play this level file directly after start-up")
                      ->check(cli::PathGiven("a level file"));
    // Both flags choose the level to play, so giving them together is a usage error.
    app.add_option("--level-number", options.levelNumber, "store this level number before start-up")
        ->transform(cli::WholeNumber(1, 1000000))
        ->excludes(level);
    app.add_option("--seed", options.seed, "the runtime's random seed")
        ->transform(cli::WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_option("--script", parsed.script, "script file, or - for standard input (see docs/headless.md)")
        ->check(cli::PathGiven("a script file (or - for standard input)"));
    app.add_option("--max-seconds", options.maxSeconds, "stop with a failure after this much game time")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // An empty return means the text is good. 0 is refused and 10000000 itself passes.
                // That number in the message is kMaxRunSeconds written out, so the two must change
                // together.
                double seconds = 0;
                if (!cli::ParseFiniteNumber(text, seconds) || seconds <= 0 || seconds > kMaxRunSeconds)
                    return "must be a number of seconds above 0 and at most 10000000, not \"" + text + "\"";
                return {};
            },
            "SECONDS", "seconds"))
        ->capture_default_str();
    app.add_flag("--autoplay", parsed.autoplay,
                 "after the script, finish the level with the solver's moves as taps");
    // The option is kept because its default of 1 can't tell whether the flag was typed; `*levels`
    // can.
    auto* levels = app.add_option("--levels", parsed.levels, "with --autoplay: levels to finish in a row")
                       ->transform(cli::WholeNumber(1, 1000000))
                       ->capture_default_str();

    auto usage = [](const std::string& text) {
        return CommandLineOutcome{CommandLineOutcome::UsageError,
                                  "catnap-sim: " + text + "\nRun with --help for more information.\n"};
    };
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it must be caught first or --help would end as a
        // usage error.
        return {CommandLineOutcome::ExitSuccess, app.help()};
    } catch (const CLI::ParseError& e) {
        return usage(e.what());
    }
    // Without --autoplay nothing would count the levels: the run would quietly play none of them.
    if (*levels && !parsed.autoplay)
        return usage("--levels needs --autoplay");
    // Without --data-dir this stays empty, which Simulation::Start takes as the request for a
    // temporary folder.
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;
    out = std::move(parsed);
    return {};
}

}  // namespace sim
