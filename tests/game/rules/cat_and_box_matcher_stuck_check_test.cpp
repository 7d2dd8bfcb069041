// The search for a possible move (hint and stuck check) against its literal form on random boards: one
// path search per box cell per fitting cat, with the grid rebuilt around every box. Same answer, same
// pair blinking, and the cells and the grid left in the same state, with full boxes, vanished boxes and
// cats whose cells are already free on the boards.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "engine/anim/animator.hpp"
#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/fixtures/random_level.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"

namespace {

class StuckCheckTest : public testing_support::LevelFixture {
protected:
    /// The search as the rules read it; returns the pair found (cat, box), or (-1, -1).
    std::pair<int, int> Literal() {
        game::Pathfinding* search = matcher->pathfinding;
        std::pair<int, int> pair{-1, -1};
        board->SetInTransitionBoxesWalkable(true);
        for (std::size_t b = 0; b < boxes.size() && pair.first < 0; ++b) {
            game::Box* box = boxes[b];
            if (box->IsLocked)
                continue;
            box->SetParentsWalkable(true);
            board->UpdateGrid();
            for (std::size_t c = 0; c < cats.size(); ++c) {
                engine::Transform* marker = nullptr;
                if (cats[c]->IsLocked() || !box->HasPlaceForCat(cats[c]->ID, marker))
                    continue;
                bool any = false;
                for (const game::GridCell* cell : box->parentCells) {
                    any |= !search->GetPath(cats[c]->GetCachedPosition(), cell->transform()->position(), true)
                                .empty();
                    search->ResetPath();
                }
                if (any) {
                    pair = {static_cast<int>(c), static_cast<int>(b)};
                    break;
                }
            }
            search->ResetPath();
            box->SetParentsWalkable(false);
            board->UpdateGrid();
        }
        board->SetInTransitionBoxesWalkable(false);
        return pair;
    }
};

TEST_F(StuckCheckTest, MatchesOnePathSearchPerCellOnRandomBoards) {
    std::mt19937 random(20261224);
    int found = 0, stuck = 0, boards = 0;
    for (int round = 0; round < 600; ++round) {
        const std::string text = testing_support::RandomLevel(random);
        if (text.empty())
            continue;
        MakeRuntime();
        Load(text);
        ++boards;
        // Full boxes, vanished boxes and freed cat cells.
        ScrambleAsPlayLeavesIt(random, 25, 15, 15);
        const std::vector<bool> start = CellStates();
        const auto expected = Literal();
        const std::vector<bool> literalEnd = CellStates();
        const std::vector<std::uint8_t> literalNodes(board->gridManager->NodeWalkability().begin(),
                                                     board->gridManager->NodeWalkability().end());
        SetCellStates(start);
        board->UpdateGrid();

        std::vector<int> blinksBefore;
        for (game::Cat* cat : cats)
            blinksBefore.push_back(cat->_animator->CountTrigger("Blink"));
        const bool answer = matcher->FindACatBoxPairWithActivePath(true);
        const std::string where = "round " + std::to_string(round) + ": " + text;
        ASSERT_EQ(answer, expected.first >= 0) << where;
        EXPECT_EQ(CellStates(), literalEnd) << where;
        const std::vector<std::uint8_t> nodes(board->gridManager->NodeWalkability().begin(),
                                              board->gridManager->NodeWalkability().end());
        EXPECT_EQ(nodes, literalNodes) << "the grid is left as the per-box rebuilds leave it; " << where;
        for (std::size_t c = 0; c < cats.size(); ++c) {
            const int blinked = cats[c]->_animator->CountTrigger("Blink") - blinksBefore[c];
            EXPECT_EQ(blinked, static_cast<int>(c) == expected.first ? 1 : 0) << "cat " << c << "; " << where;
        }
        (answer ? found : stuck)++;
    }
    EXPECT_GT(boards, 400);
    EXPECT_GT(found, 150);
    EXPECT_GT(stuck, 50);
}

}  // namespace
