// The shape of a board for the pure rules: columns along x, rows along z, and one number per cell. Cells
// are numbered column by column (column * rows + row), the order Grid2D stores them in, so a mask of
// the navigation grid and a mask built from level data line up. Side neighbours come in the game's
// order: column - 1, column + 1, row - 1, row + 1.
#pragma once

namespace game::board_core {

struct BoardShape {
    int columns = 0;  ///< extent along x
    int rows = 0;     ///< extent along z

    int CellCount() const { return columns > 0 && rows > 0 ? columns * rows : 0; }
    int Cell(int column, int row) const { return column * rows + row; }
    bool Contains(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns && row < rows;
    }

    /// Calls fn(int neighbour) for each side neighbour on the board, in the game's order.
    template <class Fn>
    void ForEachNeighbour(int cell, Fn&& fn) const {
        const int column = cell / rows, row = cell - column * rows;
        if (column > 0)
            fn(cell - rows);
        if (column + 1 < columns)
            fn(cell + rows);
        if (row > 0)
            fn(cell - 1);
        if (row + 1 < rows)
            fn(cell + 1);
    }
};

}  // namespace game::board_core
