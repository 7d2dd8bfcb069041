// The board builder: a level's layout (rocks stay rocks, cells under actors start occupied), cells where
// the level puts them with walkability and tags from the layout, and walls placed around the board.
#include "content/board_builder.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/wall_locator.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using content::CellStart;

// Follows a board from level data to scene objects. BoardLayoutOf turns a level into one start
// state per cell, tested without a runtime; BuildBoard turns such a layout into cells, a grid
// manager and walls, which needs the runtime's scene. Index order differs along the way: the
// layout's and the level's arrays are row first, while CellRef and the grid's nodes are column
// first.
class BoardBuilderTest : public testing_support::RuntimeTest {};

TEST(BoardLayoutTest, RocksStayRocksAndActorsOccupyTheirCells) {
    content::LevelData level;
    level.columns = 3;
    level.rows = 2;
    // Indexed [row][column], so the rocks are at column 1 of row 0 and column 0 of row 1.
    level.blocked = {{false, true, false}, {true, false, false}};
    level.cats.push_back({1, {0, 0}});
    level.cats.push_back({1, {1, 0}});  // on a rock: still a rock
    level.boxes.push_back({{{1, 1}, {2, 1}}, {{1, 2}}, 2, false});
    const content::BoardLayout layout = content::BoardLayoutOf(level);
    struct Case {
        content::CellRef cell;
        CellStart start;
    };
    // All six cells of the 3 x 2 board are listed; only (2, 0) has neither a rock nor an actor and
    // stays free.
    const Case cases[] = {
        {{0, 0}, CellStart::Occupied}, {{1, 0}, CellStart::Rock},     {{2, 0}, CellStart::Free},
        {{0, 1}, CellStart::Rock},     {{1, 1}, CellStart::Occupied}, {{2, 1}, CellStart::Occupied},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.At(c.cell), c.start) << "cell [" << c.cell.column << ", " << c.cell.row << "]";
}

TEST_F(BoardBuilderTest, CellsStandWhereTheLayoutSaysAndStartAsItSays) {
    content::BoardLayout layout = content::BoardLayout::Free(4, 3);
    // Column 1 of row 0; the next line sets column 3 of row 2.
    layout.starts[0][1] = CellStart::Rock;
    layout.starts[2][3] = CellStart::Occupied;
    const content::BuiltBoard built = content::BuildBoard(EmptyScene(), layout);
    ASSERT_EQ(built.cells.width(), 4);
    ASSERT_EQ(built.cells.height(), 3);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 3; ++i) {
            const game::GridCell* cell = built.Cell({j, i});
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->indexJ, j);
            EXPECT_EQ(cell->indexI, i);
            EXPECT_EQ(cell->transform()->position(), content::CellPosition(4, 3, {j, i}));
            // Rocks and occupied cells are both unwalkable at the start; the Rock tag below is
            // what tells them apart.
            EXPECT_EQ(cell->IsWalkable, layout.At({j, i}) == CellStart::Free) << j << ", " << i;
            EXPECT_EQ(cell->gameObject()->CompareTag("Rock"), layout.At({j, i}) == CellStart::Rock);
            EXPECT_EQ(cell->transform()->parent()->parent(), built.object->transform()) << "Board/Cells/...";
        }
    }
    // The board is centred on the origin with cells one unit apart: -(4 - 1) / 2 is -1.5 and -(3 -
    // 1) / 2 is -1.
    EXPECT_EQ(content::CellPosition(4, 3, {0, 0}), engine::Vec3(-1.5f, 0, -1.0f));
    EXPECT_EQ(built.board->gridManager, built.gridManager);
    EXPECT_EQ(built.board->_gridSizeX, 4);
    EXPECT_EQ(built.board->_gridSizeY, 3);

    auto* walls = built.object->GetComponent<game::objects::WallLocator>();
    ASSERT_NE(walls, nullptr);
    // Half of the 4 columns is 2, plus a gap of 0.25. The top wall follows the same sum: 1.5 for 3
    // rows, plus 0.25.
    EXPECT_EQ(walls->leftWall->position().x, -2.25f);
    EXPECT_EQ(walls->rightWall->position().x, 2.25f);
    EXPECT_EQ(walls->topWall->position(), engine::Vec3(0, 0, 1.75f)) << "half the rows and the gap";

    // The nodes are read only after this call. nodes[1][0] is column 1 of row 0, the rock set
    // above.
    built.board->Initialize();
    ASSERT_EQ(built.gridManager->nodes.width(), 4);
    EXPECT_FALSE(built.gridManager->nodes[1][0]->walkable);
    EXPECT_TRUE(built.gridManager->nodes[2][0]->walkable);
}

}  // namespace
