// The board rules' reach test gives the same answers as one path search per target cell: hand-made
// corner cases, then random boards with random opened cells, targets and starts, and boards changed
// cell by cell between questions.
#include "game/board/core/reach.hpp"

#include <gtest/gtest.h>

#include <random>

#include "support/board_text_fixture.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using game::board_core::BoardShape;
using game::board_core::FreeCells;
using game::board_core::Reach;

/// Free cells from text rows (top row first, '#' blocked) in the core's numbering.
FreeCells Mask(const std::vector<std::string>& text, BoardShape& shape) {
    // The width comes from the first row, so the text needs at least one row, and no later row may
    // be shorter because the loop below reads every row up to that width.
    shape = {static_cast<int>(text[0].size()), static_cast<int>(text.size())};
    FreeCells free(static_cast<std::size_t>(shape.CellCount()));
    for (int line = 0; line < shape.rows; ++line) {
        for (int column = 0; column < shape.columns; ++column)
            free[static_cast<std::size_t>(shape.Cell(column, shape.rows - 1 - line))] =
                text[line][column] != '#';
    }
    return free;
}

TEST(ReachRulesTest, CornerCases) {
    // Positions are {column, row} with row 0 at the bottom. The opened cells count as free for the
    // one question only and are not part of the board text.
    struct Case {
        const char* what;
        std::vector<std::string> board;
        std::vector<std::array<int, 2>> opened, targets;
        std::array<int, 2> start;
        bool reaches;
    };
    // In "#.#." with cell 2 opened, the walk from 0 runs over 1, 2 and 3, so the target at 3 is
    // reached; without the opening, cell 2 cuts it off. In "..#." the start's own part holds cells
    // 0 and 1, and its only target is the start itself, which does not count.
    const std::vector<Case> cases = {
        {"blocked start beside a free target", {"#."}, {}, {{1, 0}}, {0, 0}, true},
        {"a target on a blocked cell is never entered", {"##"}, {}, {{1, 0}}, {0, 0}, false},
        {"an opened target is entered", {"##"}, {{1, 0}}, {{1, 0}}, {0, 0}, true},
        {"opened cells join the parts they touch", {"#.#."}, {{2, 0}}, {{3, 0}}, {0, 0}, true},
        {"a wall between start and target", {"#.#."}, {}, {{3, 0}}, {0, 0}, false},
        {"the start alone is no walk", {"."}, {}, {{0, 0}}, {0, 0}, false},
        {"from one target to another", {".."}, {}, {{0, 0}, {1, 0}}, {0, 0}, true},
        {"a part that holds only the start's own target", {"..#."}, {}, {{0, 0}, {3, 0}}, {0, 0}, false},
        {"a free start walks through its own part", {"...", "#.#"}, {}, {{1, 0}}, {0, 1}, true},
        {"targets off the board are ignored", {"#."}, {{5, 5}}, {{-1, 0}, {7, 7}}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        BoardShape shape;
        const FreeCells free = Mask(c.board, shape);
        // A position off the board becomes -1 instead of a cell number, so the last case hands Ask
        // nothing but -1 for its opened cells and targets.
        auto cells = [&](const std::vector<std::array<int, 2>>& at) {
            std::vector<int> out;
            for (const auto& a : at)
                out.push_back(shape.Contains(a[0], a[1]) ? shape.Cell(a[0], a[1]) : -1);
            return out;
        };
        Reach reach;
        reach.Build(shape, free);
        // Build fixes the board, Ask fixes the opened cells and targets, and only then can
        // CanWalkIn answer for a start.
        reach.Ask(cells(c.opened), cells(c.targets));
        EXPECT_EQ(reach.CanWalkIn(shape.Cell(c.start[0], c.start[1])), c.reaches) << c.what;
    }
}

// The corner cases above run without a scene; this fixture supplies one for the grid and the path
// search that give the reference answer.
class ReachTest : public testing_support::RuntimeTest {};

TEST_F(ReachTest, AgreesWithThePathSearchOnRandomBoards) {
    // The fixed seed makes each run draw the same boards, so the round and question printed on a
    // failure can be found again.
    std::mt19937 random(20261222);
    int reachable = 0, unreachable = 0, relabelled = 0;
    Reach reach;  // one object for every board: its buffers are reused
    for (int round = 0; round < 1500; ++round) {
        MakeRuntime();
        engine::Scene& scene = EmptyScene();
        const int columns = 1 + static_cast<int>(random() % 10), rows = 1 + static_cast<int>(random() % 10);
        // The share runs from 0 to 59 percent, so boards range from fully open to more than half
        // walls and both answers turn up often.
        const int wallPercent = static_cast<int>(random() % 60);
        std::vector<std::string> text(static_cast<std::size_t>(rows),
                                      std::string(static_cast<std::size_t>(columns), '.'));
        for (auto& line : text) {
            for (auto& ch : line)
                ch = static_cast<int>(random() % 100) < wallPercent ? '#' : '.';
        }
        testing_support::TextBoard board(scene, text);
        auto* o = scene.CreateObject("nav");
        auto* grid = o->AddComponent<game::GridManager>();
        auto* search = o->AddComponent<game::Pathfinding>();
        search->gridManager = grid;
        grid->SetupGrid(1.0f, board.cells(),
                        engine::Vec2(static_cast<float>(columns), static_cast<float>(rows)));
        // The nodes must exist before this point is passed, because the next line builds the reach
        // test from the grid's shape and the walkability of its nodes.
        grid->CreateGrid();
        reach.Build(grid->shape(), grid->NodeWalkability());

        // The first question meets the labels just as Build left them; the later two may follow a
        // changed cell, and such changes add up over the round.
        for (int question = 0; question < 3; ++question) {
            if (question > 0 && random() % 2 == 0) {
                // The board changes by one cell, as when a box vanishes; the labels must follow.
                game::GridCell* cell =
                    board.Cell(static_cast<int>(random() % columns), static_cast<int>(random() % rows));
                // The flip goes both ways: a wall that opens may join parts, and a free cell that
                // closes may split one.
                cell->IsWalkable = !cell->IsWalkable;
                // The same change is passed on by node index with no new Build, so the answers
                // that follow also test SetFree.
                reach.SetFree(grid->NodeIndexOfCell(cell), cell->IsWalkable);
                ++relabelled;
            }
            auto pick = [&] {
                return std::array<int, 2>{static_cast<int>(random() % columns),
                                          static_cast<int>(random() % rows)};
            };
            // A few cells opened for this question only, like a box's own cells.
            std::vector<int> opened;
            // This list runs parallel to opened: reach takes the node indices, while the path
            // search needs the flags of the cells themselves changed. The same cell may be picked
            // twice.
            std::vector<game::GridCell*> openedCells;
            for (int k = static_cast<int>(random() % 4); k > 0; --k) {
                const auto at = pick();
                opened.push_back(grid->NodeIndexOfCell(board.Cell(at[0], at[1])));
                openedCells.push_back(board.Cell(at[0], at[1]));
            }
            std::vector<engine::Vec3> targets;
            // The same targets are kept in two forms, world positions for the path search and node
            // indices for reach, so both sides answer one question.
            std::vector<int> targetNodes;
            for (int t = 1 + static_cast<int>(random() % 4); t > 0; --t) {
                const auto at = pick();
                targets.push_back(board.Position(at[0], at[1]));
                targetNodes.push_back(grid->NodeIndexFromWorldPoint(targets.back()));
            }
            // The opened cells are passed as an argument here, before any cell's flag is touched;
            // the flags are changed further down for the path search alone.
            reach.Ask(opened, targetNodes);

            // The literal answer: the opened cells walkable, one path search per target.
            std::vector<bool> before;
            // All flags are saved before the first one is changed, so a cell picked twice has its
            // original flag in both entries and a wall comes back as a wall.
            for (game::GridCell* cell : openedCells)
                before.push_back(cell->IsWalkable);
            for (game::GridCell* cell : openedCells)
                cell->IsWalkable = true;
            // Six starts share the one Ask above, so CanWalkIn must not disturb the question it
            // answers.
            for (int s = 0; s < 6; ++s) {
                // Starts are mostly on blocked cells, as cats are, but walkable ones and targets come up.
                const auto at = pick();
                const engine::Vec3 start = board.Position(at[0], at[1]);
                bool literal = false;
                // One non-empty path to any target makes the answer true. A start that is itself a
                // target still needs a path to another one.
                for (const engine::Vec3& t : targets) {
                    search->ResetPath();
                    if (!search->GetPath(start, t, true).empty())
                        literal = true;
                }
                search->ResetPath();
                ASSERT_EQ(reach.CanWalkIn(grid->NodeIndexFromWorldPoint(start)), literal)
                    << "round " << round << ", question " << question << ", board " << columns << "x" << rows;
                (literal ? reachable : unreachable)++;
            }
            // The opened cells get their own flags back before the next question, since reach
            // treated them as open for this question only.
            for (std::size_t k = openedCells.size(); k-- > 0;)
                openedCells[k]->IsWalkable = before[k];
            // Nodes hold their own copy of the walkable flag, so the restored cells must be copied
            // over before the grid is used again.
            grid->UpdateNavigation();
        }
    }
    // These floors keep the comparison from passing on one-sided boards. There are 1500 * 3 * 6 =
    // 27000 starts in all, and about 1500 cell changes are expected, as two questions per round
    // change a cell half the time.
    EXPECT_GT(reachable, 3000);
    EXPECT_GT(unreachable, 3000);
    EXPECT_GT(relabelled, 1000);
}

}  // namespace
