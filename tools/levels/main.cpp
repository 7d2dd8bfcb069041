// catnap-levels: generates Catnap levels and checks that level files are valid and solvable.
//   catnap-levels generate --seed 7 --difficulty hard --out assets/levels/level_07.json
//   catnap-levels check assets/levels/*.json
//   catnap-levels list --dir assets/levels --loop-start 8
//   catnap-levels plan tools/levels/plan.json --dir assets/levels --jobs 4
//   catnap-levels curve assets/levels/levels.json
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <limits>

#include "cli/finite_number.hpp"
#include "cli/whole_number.hpp"
#include "levels/level_curve.hpp"
#include "levels/levels_commands.hpp"

namespace {

int Run(int argc, char** argv) {
    CLI::App app{"Catnap level builder: generates levels and proves them solvable with the game's rules."};
    app.require_subcommand(1);

    levels::GenerateRequest request;
    auto* generate =
        app.add_subcommand("generate", "Generate one level from a seed and write it as a level file.");
    generate->add_option("--seed", request.seed, "seed; the same seed and settings give the same level")
        ->transform(cli::WholeNumber(0, std::numeric_limits<std::uint64_t>::max()))
        ->required();
    generate->add_option("--columns", request.columns, "board columns, 4 to 8, at most the rows")
        ->capture_default_str();
    generate->add_option("--rows", request.rows, "board rows, 5 to 11")->capture_default_str();
    generate->add_option("--difficulty", request.difficulty, "easy, medium or hard")
        ->check(CLI::IsMember({"easy", "medium", "hard"}))
        ->capture_default_str();
    generate->add_option("--kinds", request.kinds, "number of cat IDs");
    generate->add_option("--boxes", request.boxes, "number of boxes");
    generate->add_option("--min-cats", request.minCatsPerBox, "fewest cats a box takes");
    generate->add_option("--max-cats", request.maxCatsPerBox,
                         "most cats a box takes (big boxes take this many)");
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
    generate->add_option("--attempts", request.attempts, "layouts to try for the difficulty target")
        ->transform(cli::WholeNumber(1, 1000000));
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
    solver::DifficultyRange bounds;
    using Range = solver::DifficultyRange;
    const struct {
        const char* flag;
        const char* help;
        int Range::*count;      // a whole-number bound, or
        double Range::*number;  // a bound on a mean
    } targetOptions[] = {
        {"--min-dead-first-moves", "fewest first moves that lose", &Range::minDeadFirstMoves, nullptr},
        {"--max-dead-first-moves", "most first moves that lose", &Range::maxDeadFirstMoves, nullptr},
        {"--min-boxed-in", "fewest cats without a move at the start", &Range::minBoxedInCats, nullptr},
        {"--max-boxed-in", "most cats without a move at the start", &Range::maxBoxedInCats, nullptr},
        {"--min-forced-steps", "fewest steps with a single choice", &Range::minForcedSteps, nullptr},
        {"--max-forced-steps", "most steps with a single choice", &Range::maxForcedSteps, nullptr},
        {"--min-mean-classes", "fewest choices per step, on average", nullptr, &Range::minMeanClasses},
        {"--max-mean-classes", "most choices per step, on average", nullptr, &Range::maxMeanClasses},
    };
    for (const auto& option : targetOptions) {
        if (option.count != nullptr) {
            generate->add_option(option.flag, bounds.*option.count, option.help)
                ->transform(cli::WholeNumber(0, Range{}.maxDeadFirstMoves));
        } else {
            // More choice classes per step than cats on the largest board cannot happen.
            generate->add_option(option.flag, bounds.*option.number, option.help)
                ->check(cli::FiniteNumber(0, 1000));
        }
    }
    generate->add_flag("--write-closest", request.writeClosest,
                       "write the level closest to the target when none meets it (still exits 2)");
    generate->add_option("--out", request.out, "level file to write")->required();

    std::vector<std::string> files;
    auto* check = app.add_subcommand("check", "Check level files: valid and solvable without a shuffle.");
    check->add_option("files", files, "level files")->required();

    levels::ListRequest listRequest;
    auto* list =
        app.add_subcommand("list", "Write the level list of a folder of level files, in file-name order.");
    list->add_option("--dir", listRequest.dir, "folder of level files")->capture_default_str();
    list->add_option("--out", listRequest.out, "list file to write (default: levels.json in the folder)");
    list->add_option("--loop-start", listRequest.loopStart,
                     "0-based index the game loops from after the last level")
        ->capture_default_str();

    std::string planFile;
    std::string planDir = "assets/levels";
    auto* plan =
        app.add_subcommand("plan", "Generate every level of a plan file, then write the level list.");
    plan->add_option("plan", planFile, "plan file (JSON: seeds and settings per level)")->required();
    plan->add_option("--dir", planDir, "folder to write level_001.json, ... and levels.json into")
        ->capture_default_str();
    int jobs = 1;
    plan->add_option("--jobs", jobs, "levels made at once (the files do not depend on it)")
        ->transform(cli::WholeNumber(1, 64))
        ->capture_default_str();

    std::string curveList = "assets/levels/levels.json";
    auto* curve = app.add_subcommand(
        "curve",
        "Print every listed level's figures (with the stuck rate of random play) and check the curve.");
    curve->add_option("list", curveList, "level list file")->capture_default_str();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // The library's own status (104 to 109 by kind of fault): 1 and 2 already say how a command
        // ended.
        std::cerr << "catnap-levels: " << e.what() << "\nRun with --help for more information.\n";
        return e.get_exit_code();
    }
    if (generate->parsed()) {
        bool anyBound = false;
        for (const auto& option : targetOptions)
            anyBound = anyBound || generate->count(option.flag) > 0;
        if (anyBound) {
            std::string error;
            const auto preset = levels::SettingsFor(request, error);
            if (!preset) {
                std::cerr << "generate: " << error << "\n";
                return 1;
            }
            solver::DifficultyRange target = preset->target;
            for (const auto& option : targetOptions) {
                if (generate->count(option.flag) == 0)
                    continue;
                if (option.count != nullptr)
                    target.*option.count = bounds.*option.count;
                else
                    target.*option.number = bounds.*option.number;
            }
            request.target = target;
        }
        return levels::RunGenerate(request, std::cout, std::cerr);
    }
    if (curve->parsed())
        return levels::RunCurve(curveList, std::cout, std::cerr);
    if (list->parsed())
        return levels::RunList(listRequest, std::cout, std::cerr);
    if (plan->parsed())
        return levels::RunPlan(planFile, planDir, std::cout, std::cerr, jobs);
    return levels::RunCheck(files, std::cout, std::cerr);
}

}  // namespace

// A fault no command expects (a full disk, no memory) ends the program with its message, not an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "catnap-levels: " << e.what() << "\n";
        return 1;
    }
}
