// catnap-levels commands: generate and check.
#include "levels/levels_commands.hpp"

#include <fmt/format.h>

#include <ostream>

#include "content/level_file.hpp"

namespace levels {

std::optional<solver::DifficultyPreset> ParseDifficulty(const std::string& name) {
    if (name == "easy")
        return solver::DifficultyPreset::Easy;
    if (name == "medium")
        return solver::DifficultyPreset::Medium;
    if (name == "hard")
        return solver::DifficultyPreset::Hard;
    return std::nullopt;
}

std::optional<solver::GeneratorSettings> SettingsFor(const GenerateRequest& r, std::string& error) {
    const auto preset = ParseDifficulty(r.difficulty);
    if (!preset) {
        error = fmt::format("--difficulty must be easy, medium or hard, not \"{}\"", r.difficulty);
        return std::nullopt;
    }
    solver::GeneratorSettings s = solver::PresetSettings(*preset, r.columns, r.rows);
    if (r.kinds)
        s.kinds = *r.kinds;
    if (r.boxes)
        s.boxes = *r.boxes;
    if (r.boxes && !r.kinds)
        s.kinds = std::min(s.kinds, *r.boxes);
    if (r.minCatsPerBox)
        s.minCatsPerBox = *r.minCatsPerBox;
    if (r.maxCatsPerBox)
        s.maxCatsPerBox = *r.maxCatsPerBox;
    if (r.minCatsPerBox && !r.maxCatsPerBox)
        s.maxCatsPerBox = std::max(s.maxCatsPerBox, *r.minCatsPerBox);
    if (r.maxCatsPerBox && !r.minCatsPerBox)
        s.minCatsPerBox = std::min(s.minCatsPerBox, *r.maxCatsPerBox);
    if (r.bigBoxShare)
        s.bigBoxShare = *r.bigBoxShare;
    if (r.rockShare)
        s.rockShare = *r.rockShare;
    if (r.attempts)
        s.attempts = *r.attempts;
    error = solver::CheckSettings(s);
    if (!error.empty())
        return std::nullopt;
    return s;
}

std::string DescribeFigures(const solver::SolveResult& r) {
    const auto& f = r.figures;
    std::string text = fmt::format("cats {}, boxed in at start {}, first moves {} (dead {}", f.cats,
                                   f.boxedInCats, f.firstMoves, f.deadFirstMoves);
    if (f.unknownFirstMoves > 0)
        text += fmt::format(", unknown {}", f.unknownFirstMoves);
    text += ")";
    if (r.verdict == solver::Verdict::Solvable) {
        text += fmt::format(
            ", forced steps {}, moves per step {:.1f} (max {}), choice classes per step {:.1f} (min {})",
            f.forcedSteps, f.meanMoves, f.maxMoves, f.meanClasses, f.minClasses);
    }
    text += fmt::format(", states searched {}", r.statesExpanded);
    return text;
}

int RunGenerate(const GenerateRequest& request, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto settings = SettingsFor(request, error);
    if (!settings) {
        err << "generate: " << error << "\n";
        return 1;
    }
    const solver::GeneratedLevel generated = solver::GenerateLevel(request.seed, *settings);
    if (!generated.ok()) {
        err << fmt::format("generate: seed {}: {}\n", request.seed, generated.error);
        return 1;
    }
    const std::string written = content::WriteLevelFile(generated.level, request.out);
    if (!written.empty()) {
        err << "generate: " << written << "\n";
        return 1;
    }
    out << fmt::format("{}: {} x {}, {} boxes, solvable; {}\n", request.out, generated.level.columns,
                       generated.level.rows, generated.level.boxes.size(), DescribeFigures(generated.solve));
    if (!generated.metTarget) {
        out << fmt::format("note: none of {} layouts met the {} target; wrote the closest\n",
                           generated.attempts, request.difficulty);
    }
    return 0;
}

int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    if (files.empty()) {
        err << "check: no level files given\n";
        return 1;
    }
    int status = 0;
    for (const std::string& file : files) {
        const auto loaded = content::LoadLevelFile(file);
        if (!loaded.ok()) {
            err << loaded.DescribeErrors();
            status = 1;
            continue;
        }
        const solver::SolveResult result = solver::Solve(*loaded.level);
        if (result.verdict == solver::Verdict::Solvable &&
            !solver::IsSolution(*loaded.level, result.solution)) {
            // The solver and the plain replay disagree: a fault of the tool, never a pass.
            err << fmt::format("{}: the solution found does not replay; please report this level\n", file);
            status = 1;
            continue;
        }
        const std::string line =
            fmt::format("{}: {}; {}\n", file, solver::VerdictName(result.verdict), DescribeFigures(result));
        if (result.verdict == solver::Verdict::Solvable) {
            out << line;
        } else {
            err << line;
            if (result.verdict == solver::Verdict::Unknown) {
                err << fmt::format("{}: the search ran out of budget before it could decide\n", file);
            }
            status = 1;
        }
    }
    return status;
}

}  // namespace levels
