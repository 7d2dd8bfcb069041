// The board object, its cells and its walls.
#include "content/board_builder.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"
#include "game/board/wall_locator.hpp"

namespace content {

using engine::GameObject;

// The outer vector runs over the rows, the reverse of BuiltBoard::cells, which takes the column
// first.
BoardLayout BoardLayout::Free(int columns, int rows) {
    BoardLayout layout;
    layout.columns = columns;
    layout.rows = rows;
    layout.starts.assign(static_cast<std::size_t>(rows),
                         std::vector<CellStart>(static_cast<std::size_t>(columns), CellStart::Free));
    return layout;
}

// Rocks are marked before cats and boxes, because `occupy` changes only cells that are still free.
BoardLayout BoardLayoutOf(const LevelData& level) {
    BoardLayout layout = BoardLayout::Free(level.columns, level.rows);
    for (int i = 0; i < level.rows; ++i) {
        for (int j = 0; j < level.columns; ++j) {
            // A CellRef is written column first, `{j, i}`, while `starts` is indexed row first.
            if (level.IsRock({j, i}))
                layout.starts[i][j] = CellStart::Rock;
        }
    }
    // Something stands on these cells; a rock stays a rock.
    auto occupy = [&](CellRef c) {
        // The indexes are not checked, so every cat and box cell must lie on the board.
        CellStart& start = layout.starts[c.row][c.column];
        if (start == CellStart::Free)
            start = CellStart::Occupied;
    };
    for (const auto& c : level.cats)
        occupy(c.at);
    for (const auto& b : level.boxes) {
        for (const auto& cell : b.cells)
            occupy(cell);
    }
    return layout;
}

// With 5 columns, column 0 lies at x = -2 and column 4 at 2. With 4 columns they run from -1.5 to
// 1.5, and the origin falls between two cells.
engine::Vec3 CellPosition(int columns, int rows, CellRef cell) {
    return {static_cast<float>(cell.column) - static_cast<float>(columns - 1) / 2.0f, 0.0f,
            static_cast<float>(cell.row) - static_cast<float>(rows - 1) / 2.0f};
}

namespace {

// Expects `built.object` to exist and `built.cells` to have its full size already, since each cell
// is stored by index.
void BuildCells(engine::Scene& scene, const BoardLayout& layout, BuiltBoard& built) {
    GameObject* cellsRoot = scene.CreateObject("Cells", built.object->transform());
    for (int i = 0; i < layout.rows; ++i) {
        for (int j = 0; j < layout.columns; ++j) {
            GameObject* o = scene.CreateObject("Cell_" + std::to_string(j) + "_" + std::to_string(i),
                                               cellsRoot->transform());
            o->transform()->SetPosition(CellPosition(layout.columns, layout.rows, {j, i}));
            const CellStart start = layout.At({j, i});
            if (start == CellStart::Rock)
                o->SetTag("Rock");
            auto* cell = o->AddComponent<game::GridCell>();
            cell->indexI = i;
            cell->indexJ = j;
            // Rocks and occupied cells both start unwalkable; the "Rock" tag set above is what
            // tells them apart.
            cell->IsWalkable = start == CellStart::Free;
            built.cells[j][i] = cell;
        }
    }
}

// Expects the map controller to have its grid size by now, as LocateBorders is handed that
// controller.
void BuildWalls(engine::Scene& scene, const BoardLayout& layout, BuiltBoard& built) {
    auto* walls = built.object->AddComponent<game::objects::WallLocator>();
    auto wall = [&](const char* name) {
        return scene.CreateObject(name, built.object->transform())->transform();
    };
    walls->leftWall = wall("LeftWall");
    walls->rightWall = wall("RightWall");
    walls->topWall = wall("TopWall");
    walls->bottomWall = wall("BottomWall");
    walls->sideWallsTopPointZ = 0.0f;
    walls->LocateBorders(*built.board);
    // Set after LocateBorders so that this position is the one that stands. With 8 rows the last
    // row's centre is at z = 3.5 and its edge at 4, so the wall lies at 4 plus the gap.
    walls->topWall->SetPosition({0, 0, static_cast<float>(layout.rows) * 0.5f + walls->borderGapToGameArea});
}

}  // namespace

// The order matters: the components come first, then the links and the grid size, then the cells
// and walls that use them. The result holds plain pointers to things in the scene and is good only
// while those exist.
BuiltBoard BuildBoard(engine::Scene& scene, const BoardLayout& layout) {
    BuiltBoard built;
    built.object = scene.CreateObject("Board");
    built.board = built.object->AddComponent<game::controllers::MapController>();
    built.gridManager = built.object->AddComponent<game::GridManager>();
    built.pathfinding = built.object->AddComponent<game::Pathfinding>();
    built.pathfinding->gridManager = built.gridManager;
    built.board->gridManager = built.gridManager;
    built.board->_gridSizeX = layout.columns;
    built.board->_gridSizeY = layout.rows;
    built.cells = game::Grid2D<game::GridCell*>(layout.columns, layout.rows);
    BuildCells(scene, layout, built);
    BuildWalls(scene, layout, built);
    return built;
}

}  // namespace content
