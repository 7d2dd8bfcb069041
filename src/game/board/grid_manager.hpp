// The navigation grid: one node per board cell, built from the cell array the board hands over, and
// the path stored by the last successful search. The board builds it at level start and rebuilds it
// whenever walkability changes; the path search (Pathfinding) reads and writes its nodes.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "game/board/core/board_shape.hpp"
#include "game/board/core/free_cells.hpp"
#include "game/board/grid_2d.hpp"
#include "game/board/node.hpp"

namespace game {

class GridCell;

/// A box the app draws over the board for developers: a wire frame or a filled cube.
struct DebugBox {
    engine::Vec3 centre;
    engine::Vec3 size;
    engine::Color color;
    bool wire = false;
};

class GridManager : public engine::Cloneable<GridManager> {
public:
    GridManager() = default;
    /// A copy keeps the settings and the cell array, not the nodes or the path: it builds its own.
    GridManager(const GridManager& other);

    /// The nodes of the last successful search, first step to target. The path shares ownership of
    /// its nodes, so it stays readable after the grid has been rebuilt.
    std::vector<std::shared_ptr<Node>> path;
    /// Half the cell size; only the debug drawing reads it.
    float nodeHalfSize = 0.5f;
    /// Number of cells along world x and along world z.
    engine::Vec2 gridSize{0.0f, 0.0f};
    /// The board's cells, [column][row].
    Grid2D<GridCell*> gridCells;
    /// One node per cell, nodes[x][y] mirroring gridCells[x][y].
    Grid2D<std::shared_ptr<Node>> nodes;

    /// Stores the cell array and size; makes no nodes.
    void SetupGrid(float _gridCellSize, Grid2D<GridCell*> _gridCells, engine::Vec2 _gridSize);
    /// Makes a new node for every cell from its current position and walkability.
    void CreateGrid();
    /// Copies every cell's walkability into its node.
    void UpdateNavigation();
    /// CreateGrid and UpdateNavigation in one pass that keeps the nodes: each node takes its cell's
    /// position and walkability again, as fresh nodes would. Makes new nodes only when the grid's size
    /// or cells changed. The board's grid update uses it; paths found afterwards are the same.
    void RefreshGrid();
    /// The node under a world position; positions beyond the board give the nearest border node.
    /// Null while the grid has no nodes.
    Node* NodeFromWorldPoint(engine::Vec3 worldPosition) const;
    /// The side neighbours inside the grid, in the order x - 1, x + 1, y - 1, y + 1.
    std::vector<Node*> GetNeighbours(const Node& node) const;
    /// Empties the stored path.
    void ClearPath() { path.clear(); }

    /// Calls fn(Node&) for each side neighbour in GetNeighbours order, without making a list.
    template <class Fn>
    void ForEachNeighbour(const Node& node, Fn&& fn) const {
        const int x = node.gridX, y = node.gridY;
        if (nodes.Contains(x - 1, y))
            fn(*nodes[x - 1][y]);
        if (nodes.Contains(x + 1, y))
            fn(*nodes[x + 1][y]);
        if (nodes.Contains(x, y - 1))
            fn(*nodes[x][y - 1]);
        if (nodes.Contains(x, y + 1))
            fn(*nodes[x][y + 1]);
    }

    // ---- views for the pure board rules (game/board/core) -----------------------------------------

    /// The grid's extent; node [x][y] is cell number x * rows + y.
    board_core::BoardShape shape() const { return {nodes.width(), nodes.height()}; }
    /// The nodes in that numbering, one block; null while there are none.
    Node* NodeData() const { return _block ? _block->data() : nullptr; }
    /// The nodes' walkable flags, one byte per node in that numbering.
    board_core::FreeCellsView NodeWalkability() const { return _nodeWalkable; }
    /// The cells' own IsWalkable now, in the same numbering, without touching the nodes.
    void ReadCellWalkability(board_core::FreeCells& out) const;
    /// Number of the node under a world position; -1 while the grid has no nodes.
    int NodeIndexFromWorldPoint(engine::Vec3 worldPosition) const;
    /// Number of the node that mirrors this cell; -1 if the cell is not part of the grid.
    int NodeIndexOfCell(const GridCell* cell) const;

    /// What the editor view shows: a wire box around the board, then one half-opaque cube per node
    /// (grey walkable, red blocked, light grey on the stored path).
    std::vector<DebugBox> DebugBoxes() const;

    void RemapReferences(const engine::CloneMap& map) override;

private:
    board_core::FreeCells _nodeWalkable;  ///< mirrors every node's walkable flag
    /// Storage of all nodes, in cell-number order; `nodes` and stored paths share it.
    std::shared_ptr<std::vector<Node>> _block;
};

}  // namespace game
