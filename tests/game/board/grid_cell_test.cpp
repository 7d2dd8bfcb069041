// Grid cell: both ways of writing walkability, and copies made from a template.
#include "game/board/grid_cell.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "support/runtime_fixture.hpp"

namespace {

class GridCellTest : public testing_support::RuntimeTest {};

TEST_F(GridCellTest, SetWalkableAndDirectWriteAgree) {
    auto& scene = EmptyScene();
    // The four pairs of start and value include writing the value a cell already has, which must
    // leave it as it was.
    for (bool start : {false, true}) {
        for (bool value : {false, true}) {
            auto* viaCall = scene.CreateObject("a")->AddComponent<game::GridCell>();
            auto* viaField = scene.CreateObject("b")->AddComponent<game::GridCell>();
            // Both cells begin in the same state, so any difference at the end comes from the way
            // the value was written.
            viaCall->IsWalkable = start;
            viaField->IsWalkable = start;
            viaCall->SetWalkable(value);
            viaField->IsWalkable = value;
            EXPECT_EQ(viaCall->IsWalkable, value) << "from " << start;
            EXPECT_EQ(viaField->IsWalkable, viaCall->IsWalkable) << "from " << start << " to " << value;
        }
    }
}

TEST_F(GridCellTest, CopyKeepsIndicesAndWalkability) {
    auto& scene = EmptyScene();
    auto* cell = scene.CreateObject("cell")->AddComponent<game::GridCell>();
    // The two indices differ, so a copy that mixed them up would fail.
    cell->indexI = 3;
    cell->indexJ = 5;
    cell->IsWalkable = false;
    auto copy = cell->CloneComponent();
    // The clone comes back as a base pointer, hence the cast; copied only borrows from copy, which
    // must live until the last check.
    auto* copied = dynamic_cast<game::GridCell*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->indexI, 3);
    EXPECT_EQ(copied->indexJ, 5);
    EXPECT_FALSE(copied->IsWalkable);
}

}  // namespace
