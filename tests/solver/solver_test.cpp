// The solver on small hand-made levels whose answers are known, and a randomised cross-check against a
// plain exhaustive search written separately here (its own flood fill and no pruning at all).
#include "solver/solver.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "content/level_file.hpp"
#include "solver/level_generator.hpp"

namespace solver {
void PrintTo(Verdict v, std::ostream* os) {
    *os << VerdictName(v);
}
}  // namespace solver

namespace {

using content::LevelData;
using solver::Move;
using solver::Verdict;

struct BoxPicture {
    std::vector<content::AcceptData> accepts;
};

// A level from a picture, top row first: '.' free, '#' rock, '1'..'9' a cat of that ID, 'a'..'z' a cell
// of box 0, 1, ... Cats are numbered in reading order from the bottom row up, left to right.
LevelData Picture(const std::vector<std::string>& rows, const std::vector<BoxPicture>& boxes) {
    LevelData level;
    level.rows = static_cast<int>(rows.size());
    level.columns = static_cast<int>(rows[0].size());
    level.blocked.assign(level.rows, std::vector<bool>(level.columns, false));
    level.boxes.resize(boxes.size());
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        level.boxes[b].accepts = boxes[b].accepts;
        level.boxes[b].slots = level.boxes[b].AssignedCatCount();
    }
    for (int row = 0; row < level.rows; ++row) {
        const std::string& line = rows[level.rows - 1 - row];
        for (int column = 0; column < level.columns; ++column) {
            const char ch = line[column];
            if (ch == '#')
                level.blocked[row][column] = true;
            if (ch >= '1' && ch <= '9')
                level.cats.push_back({ch - '0', {column, row}, 5.0f});
            if (ch >= 'a' && ch <= 'z')
                level.boxes[ch - 'a'].cells.push_back({column, row});
        }
    }
    // Every hand-made level must be a valid level file too.
    const auto checked = content::ParseLevel(content::LevelToJson(level), "picture");
    EXPECT_TRUE(checked.ok()) << checked.DescribeErrors();
    return level;
}

TEST(SolverTest, OpenLevelIsSolvedWithAValidSolution) {
    const LevelData level = Picture({"aa.b", "....", "1221", "2.1."}, {{{{1, 3}}}, {{{2, 3}}}});
    const auto result = solver::Solve(level);
    ASSERT_EQ(result.verdict, Verdict::Solvable);
    EXPECT_EQ(result.solution.size(), 6u);
    EXPECT_TRUE(solver::IsSolution(level, result.solution));
    EXPECT_EQ(result.figures.deadFirstMoves, 0);
    EXPECT_EQ(result.figures.boxedInCats, 2);  // the two bottom-left cats wait for the row above
}

TEST(SolverTest, CatWalledInByRocksMakesTheLevelUnsolvable) {
    const LevelData level = Picture({"ab.", "##.", "1#2"}, {{{{1, 1}}}, {{{2, 1}}}});
    const auto result = solver::Solve(level);
    EXPECT_EQ(result.verdict, Verdict::Unsolvable);
    EXPECT_EQ(result.figures.boxedInCats, 1);
    EXPECT_TRUE(result.solution.empty());
}

// Cat 1 at the left is shut in by box a, which wants the cat 2 at the right, which is shut in by box b.
// The free cat 1 in the middle must open b first; sending it to c leaves two shut-in cats for good.
TEST(SolverTest, LevelThatNeedsTheRightOrder) {
    const LevelData level = Picture({"#..c..#", "1a.1.b2"}, {{{{2, 1}}}, {{{1, 1}}}, {{{1, 1}}}});
    const auto result = solver::Solve(level);
    ASSERT_EQ(result.verdict, Verdict::Solvable);
    const std::vector<Move> expected{{1, 1}, {2, 0}, {0, 2}};
    EXPECT_EQ(result.solution, expected);
    EXPECT_EQ(result.figures.firstMoves, 2);
    EXPECT_EQ(result.figures.deadFirstMoves, 1);
    EXPECT_EQ(result.figures.boxedInCats, 2);
    // The order matters: the other first move is not a solution start.
    EXPECT_FALSE(solver::IsSolution(level, {{1, 2}, {2, 0}, {0, 1}}));
}

// The 1 can only get to box b over the cells of box a. Once the 2 has been sent to a, every slot of a
// is taken; the game plans the 1's path through a (the cat waits until a vanishes), and so does the model.
TEST(SolverTest, PathLeadsThroughAFullyReservedBox) {
    const LevelData level = Picture({"#aa#", "1aa2", "#..#", "#b.#"}, {{{{2, 1}}}, {{{1, 1}}}});
    solver::LevelModel model(level);
    EXPECT_FALSE(model.IsAllowed({0, 1}));
    ASSERT_TRUE(model.IsAllowed({1, 0}));
    model.Apply({1, 0});
    EXPECT_TRUE(model.IsAllowed({0, 1}));

    const auto result = solver::Solve(level);
    ASSERT_EQ(result.verdict, Verdict::Solvable);
    EXPECT_EQ(result.solution, (std::vector<Move>{{1, 0}, {0, 1}}));
    EXPECT_EQ(result.figures.boxedInCats, 1);
    EXPECT_EQ(result.figures.forcedSteps, 2);
}

TEST(SolverTest, PartlyFilledBoxStillBlocks) {
    // Box a wants two 2s; the second 2 is stuck behind the 1, which needs a's cell to reach b.
    const LevelData level = Picture({"#b#", "#a2", "#1#", "#2#"}, {{{{2, 2}}}, {{{1, 1}}}});
    solver::LevelModel model(level);
    // Cats in reading order from the bottom: [0] the lower 2, [1] the 1, [2] the 2 beside a.
    ASSERT_TRUE(model.IsAllowed({2, 0}));
    model.Apply({2, 0});
    EXPECT_FALSE(model.IsAllowed({1, 1}));  // a still waits for a cat, so its cell blocks
    EXPECT_EQ(solver::Solve(level).verdict, Verdict::Unsolvable);
}

// ---------------------------------------------------------------------------------------------------
// The reference: every order of moves, each checked by its own flood fill.

class Exhaustive {
public:
    explicit Exhaustive(const LevelData& level) : level_(level) {
        remaining_.assign(level.cats.size(), true);
        for (const auto& box : level.boxes) {
            std::map<int, int> d;
            for (const auto& a : box.accepts)
                d[a.id] = a.count;
            demand_.push_back(d);
        }
    }

    bool Solvable() {
        const auto key = std::make_pair(remaining_, demand_);
        if (auto it = memo_.find(key); it != memo_.end())
            return it->second;
        bool any = true;
        for (bool r : remaining_)
            any = any && !r;
        if (!any) {
            for (std::size_t c = 0; c < remaining_.size() && !any; ++c) {
                for (std::size_t b = 0; b < demand_.size() && !any; ++b) {
                    if (!Allowed(c, b))
                        continue;
                    Play(c, b, -1);
                    any = Solvable();
                    Play(c, b, +1);
                }
            }
        }
        memo_[key] = any;
        return any;
    }

    std::vector<std::pair<int, int>> FirstMoves() {
        std::vector<std::pair<int, int>> moves;
        for (std::size_t c = 0; c < remaining_.size(); ++c) {
            for (std::size_t b = 0; b < demand_.size(); ++b) {
                if (Allowed(c, b))
                    moves.push_back({static_cast<int>(c), static_cast<int>(b)});
            }
        }
        return moves;
    }

    void Play(std::size_t c, std::size_t b, int sign) {
        remaining_[c] = sign > 0;
        demand_[b][level_.cats[c].id] -= -sign;
    }

private:
    bool Open(std::size_t b) const {
        for (const auto& [id, n] : demand_[b]) {
            if (n > 0)
                return true;
        }
        return false;
    }

    bool Blocked(int column, int row) const {
        for (std::size_t c = 0; c < level_.cats.size(); ++c) {
            if (level_.cats[c].at == content::CellRef{column, row}) {
                if (remaining_[c])
                    return true;
                return false;  // a cat that left frees its cell, rock or not
            }
        }
        for (std::size_t b = 0; b < level_.boxes.size(); ++b) {
            for (const auto& cell : level_.boxes[b].cells) {
                if (cell == content::CellRef{column, row})
                    return Open(b);
            }
        }
        return level_.blocked[row][column];
    }

    bool Allowed(std::size_t c, std::size_t b) const {
        if (!remaining_[c])
            return false;
        const auto it = demand_[b].find(level_.cats[c].id);
        if (it == demand_[b].end() || it->second <= 0)
            return false;
        std::set<std::pair<int, int>> seen;
        std::vector<std::pair<int, int>> todo{{level_.cats[c].at.column, level_.cats[c].at.row}};
        seen.insert(todo[0]);
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            const int dx[] = {-1, 1, 0, 0};
            const int dy[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k];
                const int ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= level_.columns || ny >= level_.rows || seen.count({nx, ny}))
                    continue;
                for (const auto& cell : level_.boxes[b].cells) {
                    if (cell == content::CellRef{nx, ny})
                        return true;
                }
                seen.insert({nx, ny});
                if (!Blocked(nx, ny))
                    todo.push_back({nx, ny});
            }
        }
        return false;
    }

    const LevelData& level_;
    std::vector<bool> remaining_;
    std::vector<std::map<int, int>> demand_;
    std::map<std::pair<std::vector<bool>, std::vector<std::map<int, int>>>, bool> memo_;
};

// A tiny random level, valid but not necessarily solvable; some cats and boxes stand on rock cells.
LevelData RandomTinyLevelOnce(std::mt19937& rng) {
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    LevelData level;
    level.columns = 3 + below(3);
    level.rows = 3 + below(2);
    level.blocked.assign(level.rows, std::vector<bool>(level.columns, false));
    std::vector<int> cells(level.columns * level.rows);
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = static_cast<int>(i);
    std::shuffle(cells.begin(), cells.end(), rng);
    for (int cell : cells) {
        if (below(4) == 0)
            level.blocked[cell / level.columns][cell % level.columns] = true;
    }
    std::size_t next = 0;
    auto take = [&]() {
        const int cell = cells[std::min(next++, cells.size() - 1)];
        return content::CellRef{cell % level.columns, cell / level.columns};
    };
    const int kinds = 1 + below(2);
    const int boxes = 2 + below(3);
    std::vector<int> ids;
    for (int b = 0; b < boxes; ++b) {
        content::BoxData box;
        box.cells.push_back(take());
        if (below(3) == 0) {  // a second cell beside the first, when it is still unused
            const auto first = box.cells[0];
            const content::CellRef side{first.column + 1, first.row};
            for (std::size_t i = next; i < cells.size(); ++i) {
                if (level.Contains(side) && cells[i] == side.row * level.columns + side.column) {
                    std::swap(cells[i], cells[next]);
                    box.cells.push_back(take());
                    break;
                }
            }
        }
        const int id = b < kinds ? b + 1 : 1 + below(kinds);
        box.accepts = {{id, 1 + below(2)}};
        if (kinds == 2 && below(4) == 0)
            box.accepts.push_back({3 - id, 1});
        box.slots = box.AssignedCatCount();
        for (const auto& a : box.accepts)
            ids.insert(ids.end(), a.count, a.id);
        level.boxes.push_back(box);
    }
    std::shuffle(ids.begin(), ids.end(), rng);
    for (int id : ids)
        level.cats.push_back({id, take(), 5.0f});
    if (next > cells.size())
        level.cats.clear();  // did not fit: the caller draws again
    return level;
}

LevelData RandomTinyLevel(std::mt19937& rng) {
    for (;;) {
        LevelData level = RandomTinyLevelOnce(rng);
        if (!level.cats.empty())
            return level;
    }
}

TEST(SolverTest, AgreesWithExhaustiveSearchOnRandomTinyLevels) {
    std::mt19937 rng(20240611);
    int solvable = 0;
    int unsolvable = 0;
    int deadFirst = 0;
    for (int i = 0; i < 1500; ++i) {
        const LevelData level = RandomTinyLevel(rng);
        const auto checked = content::ParseLevel(content::LevelToJson(level), "random");
        ASSERT_TRUE(checked.ok()) << checked.DescribeErrors();
        const auto result = solver::Solve(level);
        Exhaustive reference(level);
        const bool expected = reference.Solvable();
        ASSERT_EQ(result.verdict, expected ? Verdict::Solvable : Verdict::Unsolvable)
            << "level " << i << ":\n"
            << content::LevelToJson(level);
        if (expected) {
            ++solvable;
            EXPECT_TRUE(solver::IsSolution(level, result.solution)) << content::LevelToJson(level);
        } else {
            ++unsolvable;
        }
        // Dead first moves, one by one.
        const auto first = reference.FirstMoves();
        int dead = 0;
        for (const auto& [c, b] : first) {
            reference.Play(c, b, -1);
            dead += reference.Solvable() ? 0 : 1;
            reference.Play(c, b, +1);
        }
        EXPECT_EQ(result.figures.firstMoves, static_cast<int>(first.size())) << content::LevelToJson(level);
        EXPECT_EQ(result.figures.deadFirstMoves, dead) << content::LevelToJson(level);
        deadFirst += expected && dead > 0 ? 1 : 0;
    }
    // The sample must hold both answers and solvable levels with traps, or it proves little.
    EXPECT_GT(solvable, 500);
    EXPECT_GT(unsolvable, 40);
    EXPECT_GT(deadFirst, 5);
}

}  // namespace

namespace {

// The total budget caps the search and the first-move analyses together: never more states than it
// allows, an answer that is the same or Unknown, and first moves it cut short counted as unknown, never
// as dead or alive by guess.
TEST(SolverTest, TotalBudgetCapsSearchAndFirstMovesTogether) {
    const auto generated =
        solver::GenerateLevel(3, solver::PresetSettings(solver::DifficultyPreset::Hard, 6, 9));
    ASSERT_TRUE(generated.ok()) << generated.error;
    const solver::SolveResult full = solver::Solve(generated.level);
    ASSERT_EQ(full.verdict, solver::Verdict::Solvable);
    ASSERT_GT(full.statesExpanded, 8u);
    for (const std::size_t budget : {std::size_t{1}, full.statesExpanded / 4, full.statesExpanded / 2,
                                     full.statesExpanded - 1, full.statesExpanded}) {
        solver::SolveOptions options;
        options.totalBudget = budget;
        const solver::SolveResult capped = solver::Solve(generated.level, options);
        EXPECT_LE(capped.statesExpanded, budget);
        if (capped.verdict == solver::Verdict::Unknown)
            continue;
        EXPECT_EQ(capped.verdict, full.verdict) << budget;
        EXPECT_TRUE(solver::IsSolution(generated.level, capped.solution));
        EXPECT_LE(capped.figures.deadFirstMoves, full.figures.deadFirstMoves) << budget;
        EXPECT_GE(capped.figures.deadFirstMoves + capped.figures.unknownFirstMoves,
                  full.figures.deadFirstMoves)
            << budget;
    }
    solver::SolveOptions exact;
    exact.totalBudget = full.statesExpanded;
    EXPECT_EQ(solver::Solve(generated.level, exact).figures.deadFirstMoves, full.figures.deadFirstMoves);
}

}  // namespace
