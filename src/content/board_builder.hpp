// The board builder: the "Board" object with its map controller, navigation grid, path search, cells and
// walls. The level scene builder makes every level's board with it, and the tests' text boards and the
// path search benchmarks make theirs with it too, so they all walk on the board the game builds.
#pragma once

#include <vector>

#include "content/level_data.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"
#include "game/board/grid_2d.hpp"

namespace game {
class GridCell;
class GridManager;
class Pathfinding;
namespace controllers {
class MapController;
}
}  // namespace game

namespace content {

/// How a cell starts: free, under a cat or a box (blocked until it leaves), or a rock (never walkable).
enum class CellStart { Free, Occupied, Rock };

/// The shape of a board: its size and how each cell starts.
struct BoardLayout {
    int columns = 0;
    int rows = 0;
    /// starts[row][column]
    std::vector<std::vector<CellStart>> starts;

    /// A board of `columns` by `rows` free cells.
    static BoardLayout Free(int columns, int rows);
    CellStart At(CellRef c) const { return starts[c.row][c.column]; }
};

/// The layout of a level: its rocks, and the cells under its cats and boxes occupied.
BoardLayout BoardLayoutOf(const LevelData& level);

/// What the board builder made.
struct BuiltBoard {
    engine::GameObject* object = nullptr;
    game::controllers::MapController* board = nullptr;
    game::GridManager* gridManager = nullptr;
    game::Pathfinding* pathfinding = nullptr;
    /// cells[column][row]
    game::Grid2D<game::GridCell*> cells;

    game::GridCell* Cell(CellRef c) const { return cells[c.column][c.row]; }
};

/// World position of the centre of cell `cell` on a board of `columns` by `rows` cells: the board is
/// centred on the origin, one unit per cell, columns along x and rows along z.
engine::Vec3 CellPosition(int columns, int rows, CellRef cell);
inline engine::Vec3 CellPosition(const LevelData& level, CellRef cell) {
    return CellPosition(level.columns, level.rows, cell);
}

/// Makes the board in `scene`. Its navigation grid is built when the board is initialised
/// (MapController::Initialize: by the game controller at level start, or by a test or benchmark).
BuiltBoard BuildBoard(engine::Scene& scene, const BoardLayout& layout);

}  // namespace content
