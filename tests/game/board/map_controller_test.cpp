// The board: cells filed by index, the pieces the level builder hands over, completion counting, the
// blocked-cell rule.
#include "game/board/map_controller.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/pathfinding.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"

namespace {

using testing_support::LevelFixture;

// Every box takes a single cat of ID 1, so one arrival completes any of them. The third box covers
// two cells but still takes one cat, which lets the tests check a box's second cell.
constexpr const char* kThreeBoxes = R"({"version": 1, "board": {"columns": 4, "rows": 3},
  "cells": ["....", "....", "...."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 1, "at": [1, 0]}, {"id": 1, "at": [2, 0]}],
  "boxes": [{"cells": [[0, 2]], "accepts": [{"id": 1, "count": 1}]},
            {"cells": [[1, 2]], "accepts": [{"id": 1, "count": 1}]},
            {"cells": [[2, 2], [3, 2]], "accepts": [{"id": 1, "count": 1}]}]})";

class MapControllerTest : public LevelFixture {};

TEST_F(MapControllerTest, CellsAreFiledByTheirIndicesEvenWhenInactive) {
    Load(kThreeBoxes);
    Cell(3, 1)->gameObject()->SetActive(false);
    // Shuffle the scene order of two cells' indices: the grid follows the indices, not the order.
    game::GridCell* a = Cell(0, 0);
    game::GridCell* b = Cell(3, 1);
    // Both indices are swapped, so each cell claims the other's place while the scene order stays
    // the same. One of the two is inactive and must still be filed.
    std::swap(a->indexJ, b->indexJ);
    std::swap(a->indexI, b->indexI);
    board->FillGridData();
    EXPECT_EQ(Cell(3, 1), a);
    EXPECT_EQ(Cell(0, 0), b);
}

TEST_F(MapControllerTest, TheBuilderHandsOverWhatASearchOfTheSceneWouldFind) {
    Load(kThreeBoxes);
    EXPECT_EQ(board->GetCats(), rt->FindObjectsOfType<game::Cat>());
    EXPECT_EQ(board->GetBoxes(), rt->FindObjectsOfType<game::Box>());
    EXPECT_EQ(board->pathfinding(), rt->FindObjectOfType<game::Pathfinding>());
    // The builder's filing is taken before FillGridData files the cells again, so the comparison
    // below sets one against the other.
    const auto handed = board->grid.elements();
    board->FillGridData();
    EXPECT_EQ(handed, board->grid.elements()) << "the cells filed as the search files them";
}

TEST_F(MapControllerTest, TheThirdOfThreeCompletionsRaisesTheEventOnce) {
    Load(kThreeBoxes);
    int raised = 0;
    board->onAllBoxesComplete.Subscribe([&] { ++raised; });
    for (int i = 0; i < 3; ++i) {
        // Checking before each arrival shows that neither the first nor the second completion
        // raises the event.
        EXPECT_EQ(raised, 0);
        // The arrival is reported straight to the box, with no walk; cat i goes to box i, and each
        // arrival fills one box.
        boxes[static_cast<std::size_t>(i)]->CatArrived(cats[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(board->completedBoxCount(), 3);
}

TEST_F(MapControllerTest, BlockedCellsBelongToLockedActiveBoxesNotYetDisappearing) {
    Load(kThreeBoxes);
    const engine::Vec3 cell = Cell(0, 2)->transform()->position();
    // The two points lie on either side of the distance at which a position still counts as the
    // cell: 0.09 away matches, 0.1 away does not.
    const engine::Vec3 near = cell + engine::Vec3(0.09f, 0, 0);
    const engine::Vec3 far = cell + engine::Vec3(0.1f, 0, 0);
    EXPECT_FALSE(board->IsCellBlockedByAFilledBox(near)) << "a box with free slots never blocks";
    boxes[0]->IsLocked = true;
    EXPECT_TRUE(board->IsCellBlockedByAFilledBox(near));
    EXPECT_FALSE(board->IsCellBlockedByAFilledBox(far));
    boxes[0]->gameObject()->SetActive(false);
    EXPECT_FALSE(board->IsCellBlockedByAFilledBox(near)) << "an inactive box never blocks";
    // The box is made active again first, so being inactive cannot explain the next answer.
    boxes[0]->gameObject()->SetActive(true);
    boxes[0]->AnimateDisappear();
    EXPECT_FALSE(board->IsCellBlockedByAFilledBox(near)) << "a disappearing box never blocks";
}

TEST_F(MapControllerTest, OnlyLockedBoxesOpenTheirCellsInTransit) {
    Load(kThreeBoxes);
    // Only the two-cell box is locked, so the cell of box 0 must stay blocked while both cells of
    // box 2 open.
    boxes[2]->IsLocked = true;
    board->SetInTransitionBoxesWalkable(true);
    EXPECT_FALSE(Cell(0, 2)->IsWalkable);
    EXPECT_TRUE(Cell(2, 2)->IsWalkable);
    EXPECT_TRUE(Cell(3, 2)->IsWalkable);
    // The same call with false closes the cells again, and the box is still locked at that point.
    board->SetInTransitionBoxesWalkable(false);
    EXPECT_FALSE(Cell(3, 2)->IsWalkable);
}

TEST_F(MapControllerTest, TheTutorialLockMakesEveryCoveredCellBlocked) {
    Load(kThreeBoxes);
    board->LockAllBoxes(true);
    // No cat has arrived, so the lock alone must make the boxes block, and at each cell they
    // cover, not just the first.
    for (const auto* b : boxes) {
        for (const auto* c : b->parentCells)
            EXPECT_TRUE(board->IsCellBlockedByAFilledBox(c->transform()->position()));
    }
}

}  // namespace
