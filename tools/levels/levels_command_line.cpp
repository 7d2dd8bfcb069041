// catnap-levels' options: every value is checked as typed, and a wrong one names its option.
#include "levels/levels_command_line.hpp"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>
#include <ostream>

#include "cli/finite_number.hpp"
#include "cli/path_option.hpp"
#include "cli/whole_number.hpp"
#include "levels/level_curve.hpp"

namespace levels {

namespace {

/// A count of board settings: any whole number an int holds from 0, in decimal (the library alone reads
/// "010" as 8 and takes "0x10"); what a board can take is the generator's to say.
CLI::Validator Count() {
    return cli::WholeNumber(0, std::numeric_limits<int>::max());
}

// Ties one option to the bound it fills in TargetBounds and to the matching field of the solver's
// range, by pointers to members. A row sets either the count pair or the number pair and leaves
// the other null; the code below tells the two kinds apart by testing for null.
struct TargetOption {
    const char* flag;
    const char* help;
    std::optional<int> TargetBounds::*count;      // a whole-number bound, or
    std::optional<double> TargetBounds::*number;  // a bound on a mean
    int solver::DifficultyRange::*countField;
    double solver::DifficultyRange::*numberField;
};

using Range = solver::DifficultyRange;
// The single list of target options: parsing, any() and ApplyTo all loop over it, so a new bound
// needs its members and a row here but no change to those loops. The two pointers of a row must
// name the same bound, as the compiler would accept a minimum paired with a maximum.
const TargetOption kTargetOptions[] = {
    {"--min-dead-first-moves", "fewest first moves that lose", &TargetBounds::minDeadFirstMoves, nullptr,
     &Range::minDeadFirstMoves, nullptr},
    {"--max-dead-first-moves", "most first moves that lose", &TargetBounds::maxDeadFirstMoves, nullptr,
     &Range::maxDeadFirstMoves, nullptr},
    {"--min-boxed-in", "fewest cats without a move at the start", &TargetBounds::minBoxedInCats, nullptr,
     &Range::minBoxedInCats, nullptr},
    {"--max-boxed-in", "most cats without a move at the start", &TargetBounds::maxBoxedInCats, nullptr,
     &Range::maxBoxedInCats, nullptr},
    {"--min-forced-steps", "fewest steps with a single choice", &TargetBounds::minForcedSteps, nullptr,
     &Range::minForcedSteps, nullptr},
    {"--max-forced-steps", "most steps with a single choice", &TargetBounds::maxForcedSteps, nullptr,
     &Range::maxForcedSteps, nullptr},
    {"--min-mean-classes", "fewest choices per step, on average", nullptr, &TargetBounds::minMeanClasses,
     nullptr, &Range::minMeanClasses},
    {"--max-mean-classes", "most choices per step, on average", nullptr, &TargetBounds::maxMeanClasses,
     nullptr, &Range::maxMeanClasses},
};

}  // namespace

// Tells whether at least one target option was given. RunCommandLine uses it to decide whether a
// target has to be built at all.
bool TargetBounds::any() const {
    for (const TargetOption& option : kTargetOptions) {
        // A null count means the row is a number row, so its other pointer is the one to follow;
        // following a null member pointer would be undefined.
        if (option.count ? (this->*option.count).has_value() : (this->*option.number).has_value())
            return true;
    }
    return false;
}

// Overwrites only the bounds that were given and leaves the rest of target alone, so the caller
// must pass in a range that is already filled, such as the preset's.
void TargetBounds::ApplyTo(solver::DifficultyRange& target) const {
    for (const TargetOption& option : kTargetOptions) {
        if (option.count && this->*option.count)
            target.*option.countField = *(this->*option.count);
        else if (option.number && this->*option.number)
            target.*option.numberField = *(this->*option.number);
    }
}

// Declares the subcommands, each option bound to a field of a local CommandLine, and lets CLI11
// fill them while parsing. The result moves to out only after a parse without errors; help and
// mistakes come back as an Exit outcome with a code and a text, and out stays untouched.
CommandLineOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
    CLI::App app{"Catnap level builder: generates levels and proves them solvable with the game's rules.",
                 "catnap-levels"};
    // Exactly one subcommand must be given, which is what lets the choice near the end take curve
    // when the other four were not parsed.
    app.require_subcommand(1);
    // The options keep references to these fields, so the object must stay where it is until parse
    // has run.
    CommandLine parsed;

    GenerateRequest& request = parsed.generate;
    auto* generate =
        app.add_subcommand("generate", "Generate one level from a seed and write it as a level file.");
    // The seed may use the full unsigned 64-bit range. WholeNumber is attached with transform
    // rather than check because a transform may also rewrite the typed text before CLI11 converts
    // it.
    generate->add_option("--seed", request.seed, "seed; the same seed and settings give the same level")
        ->transform(cli::WholeNumber(0, std::numeric_limits<std::uint64_t>::max()))
        ->required();
    generate->add_option("--columns", request.columns, "board columns, 4 to 8, at most the rows")
        ->transform(Count())
        ->capture_default_str();
    generate->add_option("--rows", request.rows, "board rows, 5 to 11")
        ->transform(Count())
        ->capture_default_str();
    generate->add_option("--difficulty", request.difficulty, "easy, medium or hard")
        ->check(CLI::IsMember({"easy", "medium", "hard"}))
        ->capture_default_str();
    // No default is shown in the help from here on where a setting is optional: leaving it out
    // must stay distinguishable from typing a value.
    generate->add_option("--kinds", request.kinds, "number of cat IDs")->transform(Count());
    generate->add_option("--boxes", request.boxes, "number of boxes")->transform(Count());
    generate->add_option("--min-cats", request.minCatsPerBox, "fewest cats a box takes")->transform(Count());
    generate
        ->add_option("--max-cats", request.maxCatsPerBox, "most cats a box takes (big boxes take this many)")
        ->transform(Count());
    generate->add_option("--big-share", request.bigBoxShare, "share of big (2x2) boxes, 0 to 1")
        ->check(cli::FiniteNumber(0, 1));
    generate->add_option("--rocks", request.rockShare, "share of the board made rocks, 0 to 0.5")
        ->check(cli::FiniteNumber(0, 0.5));
    generate
        ->add_option("--two-cell-share", request.twoCellShare, "share of the other boxes covering two cells")
        ->check(cli::FiniteNumber(0, 1));
    generate->add_option("--mixed-share", request.mixedBoxShare, "share of boxes taking two cat IDs")
        ->check(cli::FiniteNumber(0, 1));
    generate->add_option("--middle-share", request.middleBoxShare, "share of boxes standing in the cats' way")
        ->check(cli::FiniteNumber(0, 1));
    generate->add_flag("--tutorial", request.tutorial, "mark the level as the tutorial level");
    // At least one layout has to be tried, so 0 is refused here, while the two budgets below
    // accept 0 as "no limit".
    generate->add_option("--attempts", request.attempts, "layouts to try for the difficulty target")
        ->transform(cli::WholeNumber(1, 1000000));
    // The upper end is 2 to the 40th, about 1.1 million million states; it is computed in 64 bits
    // because shifting a plain int that far would be undefined.
    generate
        ->add_option("--state-budget", request.stateBudget,
                     "search states all layouts together may take (0: no limit)")
        ->transform(cli::WholeNumber(0, std::uint64_t{1} << 40));
    generate
        ->add_option("--attempt-budget", request.attemptBudget,
                     "search states one layout may take before its open questions count as unknown (0: no "
                     "limit; default: the preset's)")
        ->transform(cli::WholeNumber(0, std::uint64_t{1} << 40));
    generate->add_option("--lighting", request.lighting, "lighting preset the level names");
    generate->add_option("--intro", request.intro, "intro card shown at the level's start");
    // The difficulty target: each bound given replaces the preset's, the rest keep it.
    for (const TargetOption& option : kTargetOptions) {
        if (option.count != nullptr) {
            // One ceiling serves every whole-number bound: the maximum that a default range holds
            // for dead first moves.
            generate->add_option(option.flag, parsed.bounds.*option.count, option.help)
                ->transform(cli::WholeNumber(0, Range{}.maxDeadFirstMoves));
        } else {
            // More choice classes per step than cats on the largest board cannot happen.
            generate->add_option(option.flag, parsed.bounds.*option.number, option.help)
                ->check(cli::FiniteNumber(0, 1000));
        }
    }
    generate->add_flag("--write-closest", request.writeClosest,
                       "write the level closest to the target when none meets it (still exits 2)");
    generate->add_option("--out", request.out, "level file to write")
        ->check(cli::PathGiven("the level file to write"))
        ->required();

    auto* check = app.add_subcommand("check", "Check level files: valid and solvable without a shuffle.");
    // Takes one or more files, all gathered in the vector in the order typed; an empty name among
    // them is refused by the check.
    check->add_option("files", parsed.files, "level files")
        ->check(cli::PathGiven("a level file"))
        ->required();

    ListRequest& listRequest = parsed.list;
    auto* list =
        app.add_subcommand("list", "Write the level list of a folder of level files, in file-name order.");
    list->add_option("--dir", listRequest.dir, "folder of level files")
        ->check(cli::PathGiven("a folder"))
        ->capture_default_str();
    // Optional, and without a captured default, because the default depends on --dir and is not
    // known while the options are declared.
    list->add_option("--out", listRequest.out, "list file to write (default: levels.json in the folder)")
        ->check(cli::PathGiven("the list file to write"));
    list->add_option("--loop-start", listRequest.loopStart,
                     "0-based index the game loops from after the last level")
        ->transform(Count())
        ->capture_default_str();

    auto* plan =
        app.add_subcommand("plan", "Generate every level of a plan file, then write the level list.");
    plan->add_option("plan", parsed.planFile, "plan file (JSON: seeds and settings per level)")
        ->check(cli::PathGiven("a plan file"))
        ->required();
    // The folder has a default that the help shows, so only the plan file itself must be typed.
    plan->add_option("--dir", parsed.planDir, "folder to write level_001.json, ... and levels.json into")
        ->check(cli::PathGiven("a folder"))
        ->capture_default_str();
    // At least one job and at most 64; a value outside that is an error, not quietly cut to the
    // limit.
    plan->add_option("--jobs", parsed.jobs, "levels made at once (the files do not depend on it)")
        ->transform(cli::WholeNumber(1, 64))
        ->capture_default_str();

    auto* curve = app.add_subcommand(
        "curve",
        "Print every listed level's figures (with the stuck rate of random play) and check the curve.");
    // The list file may be left out, in which case the default already in parsed.curveList is used
    // and shown in the help.
    curve->add_option("list", parsed.curveList, "level list file")
        ->check(cli::PathGiven("a level list file"))
        ->capture_default_str();

    // A copy is needed in any case, as parse takes a vector it may change and args is const. For
    // "check a.json" it holds a.json first and check last. The program's own name must not be
    // among args, or it would be read as an argument.
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        // A request for help arrives as an exception too, and its type derives from ParseError. It
        // must be caught first, or asking for help would print the error text instead.
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return {CommandLineOutcome::Exit, e.get_exit_code(), app.help()};
    } catch (const CLI::ParseError& e) {
        return {CommandLineOutcome::Exit, e.get_exit_code(),
                std::string("catnap-levels: ") + e.what() + "\nRun with --help for more information.\n"};
    }
    using Command = CommandLine::Command;
    // Asks each subcommand whether it was the one used; curve needs no test, being the only one
    // left.
    parsed.command = generate->parsed() ? Command::Generate
                     : check->parsed()  ? Command::Check
                     : list->parsed()   ? Command::List
                     : plan->parsed()   ? Command::Plan
                                        : Command::Curve;
    out = std::move(parsed);
    return {};
}

// Runs the parsed command and returns its exit status. Every command but generate is passed
// straight on with its own fields; generate first has to merge the target options into the
// request.
int RunCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.command) {
        case CommandLine::Command::Generate: {
            // A copy, since line is const and the target may have to be filled in.
            GenerateRequest request = line.generate;
            if (line.bounds.any()) {
                std::string error;
                // The target in a request stands for the whole range, so single bounds must first
                // be laid over the preset's. With only --min-dead-first-moves 2 typed, that bound
                // becomes 2 and the other seven keep the preset's values. Settings that cannot be
                // resolved end the command here with 1, before anything is generated.
                const auto preset = SettingsFor(request, error);
                if (!preset) {
                    err << "generate: " << error << "\n";
                    return 1;
                }
                solver::DifficultyRange target = preset->target;
                line.bounds.ApplyTo(target);
                request.target = target;
            }
            return RunGenerate(request, out, err);
        }
        case CommandLine::Command::Check:
            return RunCheck(line.files, out, err);
        case CommandLine::Command::List:
            return RunList(line.list, out, err);
        case CommandLine::Command::Plan:
            return RunPlan(line.planFile, line.planDir, out, err, line.jobs);
        case CommandLine::Command::Curve:
            return RunCurve(line.curveList, out, err);
    }
    // Each case above returns, so this is reached only if command holds a value that none of them
    // names.
    return 1;
}

}  // namespace levels
