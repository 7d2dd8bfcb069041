// Level figures, the curve's shape check and the `curve` command (see level_curve.hpp).
#include "levels/level_curve.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>

#include "content/level_file.hpp"
#include "content/level_list.hpp"
#include "solver/random_play.hpp"
#include "solver/solver.hpp"

namespace levels {

// Measures each level of a list by solving it and playing it at random, then judges whether the
// scores form the wanted curve. RunCurve drives it: it loads the list, calls MeasureLevel per
// file, and gives the collected figures to Breathers for the table's notes and to CheckCurveShape
// for the verdict. The figures must stay in list order, since both compare neighbours by index.
// Indices count from 0, while printed level numbers count from 1.
LevelFigures MeasureLevel(const content::LevelData& level, const std::string& name, int plays) {
    LevelFigures f;
    f.name = name;
    f.columns = level.columns;
    f.rows = level.rows;
    f.cats = static_cast<int>(level.cats.size());
    std::set<int> kinds;
    for (const auto& cat : level.cats)
        kinds.insert(cat.id);
    f.kinds = static_cast<int>(kinds.size());
    f.boxes = static_cast<int>(level.boxes.size());
    f.intro = level.intro;
    const solver::SolveResult solved = solver::Solve(level);
    // The solver's word is not enough: its solution must also pass IsSolution before the level
    // counts as solvable.
    f.solvable = solved.verdict == solver::Verdict::Solvable && solver::IsSolution(level, solved.solution);
    f.deadFirstMoves = solved.figures.deadFirstMoves;
    f.statesSearched = solved.statesExpanded;
    f.stuckRate = solver::PlayAtRandom(level, plays).StuckRate();
    return f;
}

// Compares each score with both neighbours, so the first and last levels can never be breathers.
// Scores of 10, 7, 10 make the middle one a breather, as 7 is at most 7.5; with 10, 7, 9 it is
// not, as 7 is above 6.75.
std::vector<std::size_t> Breathers(const std::vector<LevelFigures>& levels) {
    std::vector<std::size_t> out;
    // Written as i + 1 < size because size - 1 would wrap round for an empty list.
    for (std::size_t i = 1; i + 1 < levels.size(); ++i) {
        const double s = levels[i].Score();
        if (s <= 0.75 * levels[i - 1].Score() && s <= 0.75 * levels[i + 1].Score())
            out.push_back(i);
    }
    return out;
}

std::vector<std::string> CheckCurveShape(const std::vector<LevelFigures>& levels) {
    std::vector<std::string> faults;
    const std::vector<std::size_t> breathers = Breathers(levels);
    const std::set<std::size_t> isBreather(breathers.begin(), breathers.end());

    // A breather at least every 10 levels: no run of 10 levels (after the first) without one.
    std::size_t last = 0;  // level 1, the tutorial, counts as the first rest
    for (std::size_t b : breathers) {
        if (b - last > 10)
            faults.push_back(fmt::format("levels {} to {}: no breather in more than 10 levels", last + 2, b));
        last = b;
    }
    // The stretch after the last breather has no closing breather to measure to, so the list's end
    // is used. With no breather at all, 11 levels pass and 12 are reported.
    if (levels.size() > last + 11) {
        faults.push_back(
            fmt::format("levels {} to {}: no breather in more than 10 levels", last + 2, levels.size()));
    }

    // A rising trend per block of 10: positive slope without the breathers; once the biggest boards are
    // reached the blocks hold their level: no block's mean sinks below 3/4 of the highest so far.
    double highestMean = 0;
    // Full blocks only: in a list of 25 levels, 21 to 25 get neither the slope nor the mean check.
    for (std::size_t start = 0; start + 10 <= levels.size(); start += 10) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0, sum = 0;
        int n = 0;
        for (std::size_t i = start; i < start + 10; ++i) {
            // Added before the skip below, so breathers and level 1 count in the block's mean
            // although they are left out of its slope.
            sum += levels[i].Score();
            if (isBreather.count(i) || i == 0)
                continue;
            const double x = static_cast<double>(i - start);
            const double y = levels[i].Score();
            sx += x, sy += y, sxx += x * x, sxy += x * y, ++n;
        }
        // Least-squares slope: scores 2, 3, 4 at x = 0, 1, 2 give (3 * 11 - 3 * 9) / (3 * 5 - 3 *
        // 3) = 1 per level. With fewer than two points the divisor would be zero, so the slope is
        // taken as 0 and the block is reported as not rising.
        const double slope = n >= 2 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0.0;
        if (slope <= 0) {
            faults.push_back(fmt::format("levels {} to {}: the score does not rise (slope {:.2f} per level)",
                                         start + 1, start + 10, slope));
        }
        const double mean = sum / 10;
        // With a highest mean of 8.0, a block at 6.0 passes and one at 5.9 is reported. The first
        // block cannot fail, as highestMean is still 0.
        if (mean < 0.75 * highestMean) {
            faults.push_back(fmt::format("levels {} to {}: mean score {:.1f} sinks below 3/4 of {:.1f}",
                                         start + 1, start + 10, mean, highestMean));
        }
        // Keeps the peak rather than the previous mean, so a slow slide over several blocks is
        // caught too.
        highestMean = std::max(highestMean, mean);
    }

    // No two hard levels in a row early on.
    for (std::size_t i = 1; i < std::min<std::size_t>(levels.size(), 50); ++i) {
        if (levels[i].Hard() && levels[i - 1].Hard())
            faults.push_back(fmt::format("levels {} and {}: two hard levels in a row", i, i + 1));
    }
    return faults;
}

int RunCurve(const std::string& listFile, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    content::LevelList list;
    std::string error;
    if (!content::LoadLevelList(listFile, list, error)) {
        err << "curve: " << error << "\n";
        return 1;
    }
    // No levels is no curve to hold its shape, not one that holds: "check" and "list" refuse empty input
    // the same way.
    if (list.levels.empty()) {
        err << fmt::format("curve: {}: the list names no levels\n", listFile);
        return 1;
    }
    // Scene paths are taken from the folder above the list's own: for assets/levels/levels.json
    // that is assets. The path is made absolute first, because a bare file name has no parent
    // folders to climb.
    const fs::path assets = fs::absolute(listFile).lexically_normal().parent_path().parent_path();
    std::vector<LevelFigures> figures;
    int status = 0;
    out << "level  board  cats kinds boxes  dead  states  stuck  score  note\n";
    for (std::size_t i = 0; i < list.levels.size(); ++i) {
        const std::string file = (assets / list.levels[i].scene).string();
        const auto loaded = content::LoadLevelFile(file);
        if (!loaded.ok()) {
            err << loaded.DescribeErrors();
            return 1;
        }
        figures.push_back(MeasureLevel(*loaded.level, fs::path(file).filename().string()));
        // An unproven level only sets the status, so the table still covers the whole list; a file
        // that does not load ends the run at once.
        if (!figures.back().solvable) {
            err << fmt::format("curve: {}: not proven solvable\n", file);
            status = 1;
        }
    }
    const std::vector<std::size_t> breathers = Breathers(figures);
    const std::set<std::size_t> isBreather(breathers.begin(), breathers.end());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const LevelFigures& f = figures[i];
        std::string note = isBreather.count(i) ? "breather" : f.Hard() ? "hard" : "";
        if (!f.intro.empty())
            note += (note.empty() ? "intro " : ", intro ") + f.intro;
        out << fmt::format("{:5}  {}x{:<3} {:4} {:5} {:5} {:5} {:7} {:5.0f}% {:6.1f}  {}\n", i + 1, f.columns,
                           f.rows, f.cats, f.kinds, f.boxes, f.deadFirstMoves, f.statesSearched,
                           f.stuckRate * 100, f.Score(), note);
    }
    const auto faults = CheckCurveShape(figures);
    for (const auto& fault : faults)
        err << "curve: " << fault << "\n";
    out << fmt::format("{} levels, {} breathers; shape {}\n", figures.size(), breathers.size(),
                       faults.empty() ? "holds" : "broken");
    return faults.empty() ? status : 1;
}

}  // namespace levels
