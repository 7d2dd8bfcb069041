// The pair check of a tap against its literal form on random boards: both passes run one path search
// per box cell with the grid rebuilt before each, and the shortest path wins (the earlier cell on a
// tie). Same verdict, same path sent, and the cells and the grid left in the same state, with full
// boxes, vanished boxes, freed cat cells and several matches in a row on one board.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/fixtures/random_level.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/ui/touch_handler.hpp"

namespace {

using Path = std::vector<engine::Vec3>;

class PairCheckTest : public testing_support::LevelFixture {
protected:
    /// The path the rules send the cat along, or nothing when the box shakes or no way is found;
    /// the cells and the grid are left as the check leaves them.
    std::optional<Path> Literal(game::Cat* cat, game::Box* box) {
        engine::Transform* marker = nullptr;
        if (!box->HasPlaceForCat(cat->ID, marker))
            return std::nullopt;
        game::Pathfinding* search = matcher->pathfinding;
        std::vector<Path> candidates;
        auto pass = [&] {
            board->UpdateGrid();
            for (const game::GridCell* cell : box->parentCells) {
                Path path = search->GetPath(cat->GetCachedPosition(), cell->transform()->position(), true);
                if (!path.empty())
                    candidates.push_back(std::move(path));
                search->ResetPath();
            }
        };
        box->SetParentsWalkable(true);
        pass();
        if (candidates.empty()) {
            board->SetInTransitionBoxesWalkable(true);
            pass();
        }
        search->ResetPath();
        box->SetParentsWalkable(false);
        board->SetInTransitionBoxesWalkable(false);
        board->UpdateGrid();
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Path& a, const Path& b) { return a.size() < b.size(); });
        if (candidates.empty())
            return std::nullopt;
        return candidates.front();
    }
    std::vector<bool> NodeStates() const {
        std::vector<bool> out;
        for (std::uint8_t walkable : board->gridManager->NodeWalkability())
            out.push_back(walkable != 0);
        return out;
    }
};

TEST_F(PairCheckTest, MatchesOnePathSearchPerCellInBothPassesOnRandomBoards) {
    std::mt19937 random(20261225);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    int sent = 0, noWay = 0, shaken = 0, overFullBox = 0, boards = 0;
    for (int round = 0; round < 500; ++round) {
        const std::string text = testing_support::RandomLevel(random);
        if (text.empty())
            continue;
        MakeRuntime();
        Load(text);
        ++boards;
        ScrambleAsPlayLeavesIt(random, 20, 10, 15);
        // A few taps in a row: each match frees a cell and may fill a box, changing the next check.
        for (int tap = 0; tap < 8; ++tap) {
            game::Cat* cat = cats[pick(cats.size())];
            game::Box* box = boxes[pick(boxes.size())];
            if (cat->IsLocked() || box->IsLocked)
                continue;
            const std::string where =
                "round " + std::to_string(round) + ", tap " + std::to_string(tap) + ": " + text;
            const std::vector<bool> start = CellStates();
            // Whether the first pass alone finds a way, to count the boards that need the second.
            box->SetParentsWalkable(true);
            board->UpdateGrid();
            bool firstPass = false;
            for (const game::GridCell* cell : box->parentCells) {
                firstPass |= !matcher->pathfinding
                                  ->GetPath(cat->GetCachedPosition(), cell->transform()->position(), true)
                                  .empty();
                matcher->pathfinding->ResetPath();
            }
            SetCellStates(start);
            board->UpdateGrid();

            engine::Transform* marker = nullptr;
            const bool room = box->HasPlaceForCat(cat->ID, marker);
            const std::optional<Path> expected = Literal(cat, box);
            std::vector<bool> literalEnd = CellStates();
            SetCellStates(start);
            board->UpdateGrid();

            game::GridCell* from = cat->parentCell;
            touch->onClickCat.Invoke(cat);
            touch->onClickBox.Invoke(box);
            ASSERT_EQ(cat->IsLocked(), expected.has_value()) << where;
            if (expected) {
                Path walked = *expected;
                if (walked.size() > 1)
                    walked.pop_back();  // the jump covers the box's cell
                else
                    walked.clear();
                EXPECT_EQ(cat->remainingPath(), walked) << where;
                if (from)
                    literalEnd[board->grid.FlatIndex(from->indexJ, from->indexI)] = true;  // set off
                ++sent;
                overFullBox += firstPass ? 0 : 1;
            } else {
                (room ? noWay : shaken)++;
            }
            EXPECT_EQ(CellStates(), literalEnd) << where;
            EXPECT_EQ(NodeStates(), CellStates()) << "the grid follows the cells after the check; " << where;
        }
    }
    EXPECT_GT(boards, 350);
    EXPECT_GT(sent, 500);
    EXPECT_GT(noWay, 200);
    EXPECT_GT(shaken, 300);
    EXPECT_GT(overFullBox, 15) << "ways found only over a full box";
}

}  // namespace
