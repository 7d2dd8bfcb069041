// The flood behind the hint search, the stuck check and the shuffle gives the same answers as one path
// search per target cell, on random boards.
#include "game/board/reachability.hpp"

#include <gtest/gtest.h>

#include <random>

#include "support/board_text_fixture.hpp"
#include "support/runtime_fixture.hpp"

namespace {

// Builds random boards of up to ten by ten cells and asks two sources whether a start can reach at
// least one of a few targets. One Reachability object is made per board from the grid and all
// targets, while the path search is run once for each pair of start and target. The answers must
// agree for all 9000 starts.
class ReachabilityTest : public testing_support::RuntimeTest {};

TEST_F(ReachabilityTest, AgreesWithThePathSearchOnRandomBoards) {
    std::mt19937 random(20261222);
    int reachable = 0, unreachable = 0;
    for (int round = 0; round < 1500; ++round) {
        MakeRuntime();
        engine::Scene& scene = EmptyScene();
        const int columns = 1 + static_cast<int>(random() % 10), rows = 1 + static_cast<int>(random() % 10);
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
        grid->CreateGrid();

        auto pick = [&] {
            return board.Position(static_cast<int>(random() % columns), static_cast<int>(random() % rows));
        };
        std::vector<engine::Vec3> targets;
        const int targetCount = 1 + static_cast<int>(random() % 4);
        for (int t = 0; t < targetCount; ++t)
            targets.push_back(pick());
        // Built after CreateGrid, from the finished nodes. No cell changes afterwards, so one
        // flood serves all six starts.
        const game::Reachability reach(*grid, targets);
        for (int s = 0; s < 6; ++s) {
            // Starts are mostly on blocked cells, as cats are, but walkable ones and targets come up too.
            const engine::Vec3 start = pick();
            bool literal = false;
            for (const engine::Vec3& t : targets) {
                // A failed search returns the path stored before it, so without this reset one
                // reachable target would make later unreachable ones look reachable.
                search->ResetPath();
                if (!search->GetPath(start, t, true).empty())
                    literal = true;
            }
            search->ResetPath();
            // A start that lies on a target gets an empty path from that target. If it is the only
            // target, literal stays false and CanWalkInFrom has to say false too.
            ASSERT_EQ(reach.CanWalkInFrom(start), literal)
                << "round " << round << ", board " << columns << "x" << rows;
            (literal ? reachable : unreachable)++;
        }
    }
    // Guards against boards so open or so walled that one answer hardly ever comes up.
    EXPECT_GT(reachable, 1000);
    EXPECT_GT(unreachable, 1000);
}

}  // namespace
