// The level generator: box placement, rocks, cats, a repair pass over cat IDs, and the choice of the
// attempt whose difficulty best matches the target.
#include "solver/level_generator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace solver {

namespace {

/// Uniform draws from std::mt19937 with our own arithmetic, so sequences match across standard
/// libraries (std::uniform_int_distribution does not promise that).
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}

    /// Uniform in [0, n); 0 when n <= 1. Rejection keeps it unbiased.
    int Below(int n) {
        if (n <= 1)
            return 0;
        const std::uint32_t bound = static_cast<std::uint32_t>(n);
        const std::uint32_t limit = std::uint32_t(0xffffffffu) - std::uint32_t(0xffffffffu) % bound;
        std::uint32_t v;
        do {
            v = engine_();
        } while (v >= limit);
        return static_cast<int>(v % bound);
    }
    /// Uniform in [0, 1).
    double Unit() { return engine_() / 4294967296.0; }
    bool Chance(double p) { return Unit() < p; }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }  ///< both ends included
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
            std::swap(v[i], v[Below(i + 1)]);
    }
    /// Index drawn with the given non-negative weights; -1 when they sum to 0.
    int Weighted(const std::vector<double>& w) {
        double sum = 0;
        for (double x : w)
            sum += x;
        if (sum <= 0)
            return -1;
        double r = Unit() * sum;
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (r < w[i])
                return static_cast<int>(i);
            r -= w[i];
        }
        return static_cast<int>(w.size()) - 1;
    }

private:
    std::mt19937 engine_;
};

struct Shape {
    int width;
    int height;
};

// One layout: boxes placed, rocks set, cats placed with IDs. Empty level (no boxes) when it fails.
content::LevelData MakeLayout(Draw& draw, const GeneratorSettings& s) {
    content::LevelData level;
    level.columns = s.columns;
    level.rows = s.rows;
    level.blocked.assign(s.rows, std::vector<bool>(s.columns, false));
    std::vector<int> used(s.columns * s.rows, 0);  // 0 free, 1 box, 2 rock, 3 cat
    auto at = [&](int c, int r) -> int& { return used[r * s.columns + c]; };

    // Box kinds: every kind at least once, the rest at random; big boxes first in the draw order.
    std::vector<int> kindOfBox(s.boxes);
    for (int b = 0; b < s.boxes; ++b)
        kindOfBox[b] = b < s.kinds ? b + 1 : draw.Between(1, s.kinds);
    draw.Shuffle(kindOfBox);
    const int bigBoxes = static_cast<int>(std::lround(s.bigBoxShare * s.boxes));

    for (int b = 0; b < s.boxes; ++b) {
        const bool big = b < bigBoxes;
        std::vector<Shape> shapes;
        if (big) {
            shapes = {{2, 2}, {2, 1}, {1, 2}};
        } else if (draw.Chance(s.twoCellShare)) {
            shapes = draw.Chance(0.5) ? std::vector<Shape>{{2, 1}, {1, 2}, {1, 1}}
                                      : std::vector<Shape>{{1, 2}, {2, 1}, {1, 1}};
        } else {
            shapes = {{1, 1}};
        }
        const bool middle = draw.Chance(s.middleBoxShare);
        bool placed = false;
        for (const Shape& shape : shapes) {
            std::vector<std::pair<int, int>> spots;
            std::vector<double> weights;
            for (int r = 0; r + shape.height <= s.rows; ++r) {
                for (int c = 0; c + shape.width <= s.columns; ++c) {
                    bool free = true;
                    for (int dr = 0; dr < shape.height; ++dr) {
                        for (int dc = 0; dc < shape.width; ++dc)
                            free = free && at(c + dc, r + dr) == 0;
                    }
                    if (!free)
                        continue;
                    // Boxes sit near the top (far from the player) or on the side edges, so cats walk
                    // to them; a mid-board box stands in the cats' way instead.
                    const double top = double(r + shape.height - 1) / std::max(1, s.rows - 1);
                    const bool edge = c == 0 || c + shape.width == s.columns;
                    double w;
                    if (middle) {
                        const double mid = 1.0 - std::abs(top - 0.55) * 2.0;
                        w = 0.05 + std::max(0.0, mid) * (edge ? 0.3 : 1.0);
                    } else {
                        w = 0.02 + std::pow(top, 4) * 4.0 + (edge ? 0.6 * top + 0.15 : 0.0);
                    }
                    spots.push_back({c, r});
                    weights.push_back(w);
                }
            }
            const int pick = draw.Weighted(weights);
            if (pick < 0)
                continue;
            content::BoxData box;
            for (int dr = shape.height - 1; dr >= 0; --dr) {  // cells nearest the player last
                for (int dc = 0; dc < shape.width; ++dc) {
                    const int c = spots[pick].first + dc;
                    const int r = spots[pick].second + dr;
                    at(c, r) = 1;
                    box.cells.push_back({c, r});
                }
            }
            box.big = big;
            const int count = big ? s.maxCatsPerBox : draw.Between(s.minCatsPerBox, s.maxCatsPerBox);
            const int kind = kindOfBox[b];
            if (count >= 2 && s.kinds >= 2 && draw.Chance(s.mixedBoxShare)) {
                int other = draw.Between(1, s.kinds - 1);
                if (other >= kind)
                    ++other;
                const int first = draw.Between(1, count - 1);
                box.accepts = {{kind, first}, {other, count - first}};
            } else {
                box.accepts = {{kind, count}};
            }
            box.slots = count;
            level.boxes.push_back(box);
            placed = true;
            break;
        }
        if (!placed)
            return {};
    }

    // Rocks on free cells, then cats: the cats take the cells nearest the player first (low rows),
    // with a little noise, so the empty cells end up between the cats and the boxes.
    int cats = 0;
    for (const auto& box : level.boxes)
        cats += box.AssignedCatCount();
    std::vector<int> freeCells;
    for (int i = 0; i < static_cast<int>(used.size()); ++i) {
        if (used[i] == 0)
            freeCells.push_back(i);
    }
    draw.Shuffle(freeCells);
    const int rocks = std::min(static_cast<int>(std::lround(s.rockShare * s.columns * s.rows)),
                               static_cast<int>(freeCells.size()) - cats);
    if (rocks < 0)
        return {};
    for (int i = 0; i < rocks; ++i) {
        used[freeCells[i]] = 2;
        level.blocked[freeCells[i] / s.columns][freeCells[i] % s.columns] = true;
    }
    freeCells.erase(freeCells.begin(), freeCells.begin() + rocks);
    std::vector<std::pair<double, int>> order;
    for (int cell : freeCells) {
        const int row = cell / s.columns;
        order.push_back({row + draw.Unit() * 2.5, cell});
    }
    std::sort(order.begin(), order.end());

    std::vector<int> ids;
    for (const auto& box : level.boxes) {
        for (const auto& a : box.accepts)
            ids.insert(ids.end(), a.count, a.id);
    }
    draw.Shuffle(ids);
    for (int i = 0; i < cats; ++i) {
        const int cell = order[i].second;
        level.cats.push_back({ids[i], {cell % s.columns, cell / s.columns}, 5.0f});
    }
    return level;
}

// How far the figures lie outside the target; 0 inside it.
double Distance(const DifficultyRange& t, const DifficultyFigures& f) {
    auto outside = [](double v, double lo, double hi) { return v < lo ? lo - v : v > hi ? v - hi : 0.0; };
    return outside(f.deadFirstMoves, t.minDeadFirstMoves, t.maxDeadFirstMoves) +
           outside(f.boxedInCats, t.minBoxedInCats, t.maxBoxedInCats) * 0.5 +
           outside(f.forcedSteps, t.minForcedSteps, t.maxForcedSteps) * 0.5 +
           outside(f.meanClasses, t.minMeanClasses, t.maxMeanClasses);
}

}  // namespace

bool DifficultyRange::Contains(const DifficultyFigures& f) const {
    return f.deadFirstMoves >= minDeadFirstMoves && f.deadFirstMoves <= maxDeadFirstMoves &&
           f.boxedInCats >= minBoxedInCats && f.boxedInCats <= maxBoxedInCats &&
           f.forcedSteps >= minForcedSteps && f.forcedSteps <= maxForcedSteps &&
           f.meanClasses >= minMeanClasses && f.meanClasses <= maxMeanClasses;
}

GeneratorSettings PresetSettings(DifficultyPreset preset, int columns, int rows, PresetRevision revision) {
    GeneratorSettings s;
    s.columns = columns;
    s.rows = rows;
    const int area = columns * rows;
    // Boxes are counted so that the cats fill a set share of the board: fuller boards keep more cats
    // waiting behind others.
    auto boxesFor = [&](double catShare, double catsPerBox) {
        return std::max(2, static_cast<int>(std::lround(area * catShare / catsPerBox)));
    };
    switch (preset) {
        case DifficultyPreset::Easy:
            s.kinds = 2;
            s.minCatsPerBox = 2;
            s.maxCatsPerBox = 3;
            s.boxes = boxesFor(0.3, 2.5);
            s.rockShare = 0.0;
            s.target.maxDeadFirstMoves = 0;
            s.target.maxBoxedInCats = area / 6;
            break;
        case DifficultyPreset::Medium:
            s.kinds = 3;
            s.minCatsPerBox = 2;
            s.maxCatsPerBox = 4;
            // Crowding makes traps: cats wait behind others and beside boxes other cats can fill first.
            if (revision == PresetRevision::First) {
                s.boxes = boxesFor(area <= 60 ? 0.5 : 0.4, 3.0);
                s.rockShare = 0.04;
            } else {
                s.boxes = boxesFor(0.5, 3.0);
                s.rockShare = area <= 60 ? 0.04 : 0.08;
            }
            if (revision == PresetRevision::Third && area > 60)
                s.kinds = 6;
            s.mixedBoxShare = 0.3;
            s.middleBoxShare = 0.3;
            s.target.minBoxedInCats = area / 8;
            s.target.minDeadFirstMoves = 1;  // a trap: one first move that loses the level
            break;
        case DifficultyPreset::Hard:
            s.kinds = 4;
            s.minCatsPerBox = 3;
            s.maxCatsPerBox = 4;
            s.boxes = boxesFor(area <= 60 ? 0.55 : 0.5, 3.5);
            s.rockShare = 0.06;
            s.mixedBoxShare = 0.4;
            s.middleBoxShare = 0.4;
            if (revision == PresetRevision::Third && area > 60) {
                s.kinds = 6;
                s.mixedBoxShare = 0.2;
                s.middleBoxShare = 0.2;
            }
            s.target.minBoxedInCats = area / 4;
            s.target.minDeadFirstMoves = 2;  // at least two first moves that lose the level
            break;
    }
    if (revision == PresetRevision::Third)
        s.attemptBudget = 5'000;
    s.kinds = std::min(s.kinds, s.boxes);
    return s;
}

std::string CheckSettings(const GeneratorSettings& s) {
    if (s.columns < 4 || s.columns > 8)
        return fmt::format("columns must be 4 to 8, not {}", s.columns);
    if (s.rows < 5 || s.rows > 11)
        return fmt::format("rows must be 5 to 11, not {}", s.rows);
    if (s.columns > s.rows) {
        return fmt::format("a {} x {} board does not fit a phone held upright: columns must not exceed rows",
                           s.columns, s.rows);
    }
    if (s.boxes < 1)
        return "a level needs at least one box";
    if (s.kinds < 1)
        return "at least one cat ID is needed";
    if (s.kinds > content::kCatKinds)
        return fmt::format("at most {} cat IDs look different, not {}", content::kCatKinds, s.kinds);
    if (s.kinds > s.boxes)
        return fmt::format("{} cat IDs need at least {} boxes", s.kinds, s.kinds);
    if (s.minCatsPerBox < 1 || s.maxCatsPerBox < s.minCatsPerBox) {
        return fmt::format("cats per box must be a range from 1 up, not {} to {}", s.minCatsPerBox,
                           s.maxCatsPerBox);
    }
    // Counted in 64 bits: the counts come from the command line, up to 2^31 - 1 each.
    const std::int64_t bigBoxes = std::llround(s.bigBoxShare * s.boxes);
    const std::int64_t cells = bigBoxes * 4 + (s.boxes - bigBoxes) * 1;
    const std::int64_t cats =
        bigBoxes * std::int64_t{s.maxCatsPerBox} + (s.boxes - bigBoxes) * std::int64_t{s.minCatsPerBox};
    const std::int64_t rocks = std::llround(s.rockShare * s.columns * s.rows);
    if (cells + cats + rocks > std::int64_t{s.columns} * s.rows) {
        return fmt::format("{} boxes with their cats do not fit on a {} x {} board", s.boxes, s.columns,
                           s.rows);
    }
    if (s.attempts < 1)
        return "attempts must be at least 1";
    // An empty range no layout can meet; told now rather than after every attempt has missed it.
    const DifficultyRange& t = s.target;
    const std::pair<const char*, bool> empty[] = {
        {"dead first moves", t.minDeadFirstMoves > t.maxDeadFirstMoves},
        {"boxed-in cats", t.minBoxedInCats > t.maxBoxedInCats},
        {"forced steps", t.minForcedSteps > t.maxForcedSteps},
        {"mean classes", t.minMeanClasses > t.maxMeanClasses},
    };
    for (const auto& [figure, isEmpty] : empty) {
        if (isEmpty)
            return fmt::format("the target's {} have a minimum above their maximum", figure);
    }
    return {};
}

// Cats that cannot move at the start: the one figure known without a search.
static int BoxedInCats(const content::LevelData& level) {
    LevelModel model(level);
    std::vector<Move> moves;
    model.AvailableMoves(moves);
    std::vector<bool> canMove(model.CatCount(), false);
    for (const Move& m : moves)
        canMove[m.cat] = true;
    return static_cast<int>(std::count(canMove.begin(), canMove.end(), false));
}

GeneratedLevel GenerateLevel(std::uint64_t seed, const GeneratorSettings& settings) {
    GeneratedLevel best;
    best.error = CheckSettings(settings);
    if (!best.error.empty())
        return best;
    best.error = "no solvable layout was found; try another seed or fewer cats";
    double bestDistance = 1e18;
    bool bestPartial = false;
    bool bestCut = false;
    Draw draw(seed);
    const DifficultyRange& target = settings.target;

    SolveOptions options;
    options.stateBudget = 200'000;
    options.firstMoveBudget = 20'000;
    options.relaxedClearing = false;  // the budgets above were set, and the levels made, without it
    // Past the most dead first moves wanted the exact count no longer matters, nor past the fewest
    // when there is no most: either way the level's distance from the target is the same.
    if (target.maxDeadFirstMoves < (1 << 30))
        options.stopAfterDeadFirstMoves = target.maxDeadFirstMoves + 1;
    else
        options.stopAfterDeadFirstMoves = target.minDeadFirstMoves;

    for (int attempt = 1; attempt <= settings.attempts; ++attempt) {
        if (settings.stateBudget > 0 && best.statesSearched >= settings.stateBudget)
            break;  // the budget is spent: settle for the closest so far
        best.attempts = attempt;
        content::LevelData level = MakeLayout(draw, settings);
        if (level.boxes.empty())
            continue;
        // A layout whose cats at the start already lie further from the target than the best level so
        // far cannot beat it: skip the search (most layouts of a board that misses its target end here).
        auto outside = [](double v, double lo, double hi) { return v < lo ? lo - v : v > hi ? v - hi : 0.0; };
        const int boxedIn = BoxedInCats(level);
        if (outside(boxedIn, target.minBoxedInCats, target.maxBoxedInCats) * 0.5 >= bestDistance)
            continue;
        // Under a budget, no search may take more than what is left of it (of the whole budget and of
        // this attempt's). Nothing left: no search at all (a total budget of 0 would mean no limit).
        const std::size_t attemptStart = best.statesSearched;
        auto solve = [&] {
            std::size_t left = 0;
            bool bounded = false;
            if (settings.stateBudget > 0) {
                left = settings.stateBudget - std::min(settings.stateBudget, best.statesSearched);
                bounded = true;
            }
            if (settings.attemptBudget > 0) {
                const std::size_t used = best.statesSearched - attemptStart;
                const std::size_t mine = settings.attemptBudget - std::min(settings.attemptBudget, used);
                left = bounded ? std::min(left, mine) : mine;
                bounded = true;
            }
            if (bounded && left == 0)
                return SolveResult{};  // Unknown
            options.totalBudget = bounded ? left : 0;
            SolveResult result = Solve(level, options);
            best.statesSearched += result.statesExpanded;
            return result;
        };
        SolveResult solved = solve();
        // Repair: a layout that is stuck often only needs two cats of different IDs swapped.
        for (int repair = 0; repair < 8 && solved.verdict != Verdict::Solvable && level.cats.size() >= 2;
             ++repair) {
            const int a = draw.Below(static_cast<int>(level.cats.size()));
            const int b = draw.Below(static_cast<int>(level.cats.size()));
            if (level.cats[a].id == level.cats[b].id)
                continue;
            std::swap(level.cats[a].id, level.cats[b].id);
            solved = solve();
        }
        if (solved.verdict != Verdict::Solvable)
            continue;
        const double distance = Distance(target, solved.figures);
        if (distance < bestDistance) {
            bestDistance = distance;
            best.level = std::move(level);
            bestPartial = solved.figures.deadFirstMoves >= options.stopAfterDeadFirstMoves;
            // First moves the attempt's budget left unasked are unknown: asked in full at the end.
            bestCut = settings.attemptBudget > 0 && solved.figures.unknownFirstMoves > 0;
            best.solve = std::move(solved);
            best.error.clear();
            best.metTarget = target.Contains(best.solve.figures);
            if (best.metTarget && bestCut) {
                // Met only with first moves unknown: asked in full before the level is taken, since one
                // of them may be dead (as an easy target forbids).
                SolveOptions full = options;
                full.totalBudget = 0;
                full.stopAfterDeadFirstMoves = 1 << 30;
                best.solve = Solve(best.level, full);
                bestCut = false;
                bestPartial = false;
                bestDistance = Distance(target, best.solve.figures);
                best.metTarget = target.Contains(best.solve.figures);
            }
        }
        if (best.metTarget)
            break;
    }
    // The analysis of first moves stopped early on the level kept: count them all for its figures, and
    // judge the target again where the attempt's budget had left some unknown (one may be dead).
    if (best.ok() && (bestPartial || bestCut)) {
        options.stopAfterDeadFirstMoves = 1 << 30;
        options.totalBudget = 0;
        best.solve = Solve(best.level, options);
        if (bestCut)
            best.metTarget = target.Contains(best.solve.figures);
    }
    return best;
}

}  // namespace solver
