// Node refresh from its cell.
#include "game/board/node.hpp"

#include "game/board/grid_cell.hpp"

namespace game {

void Node::UpdateNode() {
    walkable = ConnectedGridCell != nullptr && ConnectedGridCell->IsWalkable;
}

}  // namespace game
