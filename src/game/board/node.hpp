// One navigation node: the search's view of one board cell. Nodes are plain objects made by the grid
// manager, one per cell, and carry the search's bookkeeping (costs and the way back).
#pragma once

#include <cstdint>

#include "engine/math.hpp"

namespace game {

class GridCell;

class Node {
public:
    Node(bool walkable, engine::Vec3 worldPosition, std::int32_t gridX, std::int32_t gridY, GridCell* cell)
        : walkable(walkable),
          worldPosition(worldPosition),
          gridX(gridX),
          gridY(gridY),
          ConnectedGridCell(cell) {}

    /// The node may be entered.
    bool walkable;
    /// Where the cell stood when the node was made; only the debug drawing reads it.
    engine::Vec3 worldPosition;
    /// First index, along world x.
    std::int32_t gridX;
    /// Second index, along world z.
    std::int32_t gridY;
    /// Cost of the best known way from the start of the latest search that reached this node.
    std::int32_t gCost = 0;
    /// Estimated cost to that search's target.
    std::int32_t hCost = 0;
    /// The node this one was reached from in that search. Points into the same grid; do not follow it
    /// once the grid has been rebuilt.
    Node* parent = nullptr;
    /// The cell this node mirrors; null only for a board position that has no cell.
    GridCell* ConnectedGridCell;

    std::int32_t fCost() const { return gCost + hCost; }
    /// Copies the cell's walkability into the node.
    void UpdateNode();
};

}  // namespace game
