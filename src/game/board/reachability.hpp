// Which start positions have a walking path into a set of target cells, answered for many starts at
// once. The path search reaches a target from a start exactly when a chain of walkable side neighbours
// leads from the start node (entered whatever its own walkability) to a walkable target node other than
// the start. One flood from the targets over walkable nodes answers that for every start whose node is
// blocked (the usual case: a cat's own cell is blocked while it stands there); a start on a walkable node
// or on a target gets its own small flood, so the answer is exact in every case.
#pragma once

#include <vector>

#include "engine/math.hpp"

namespace game {

class GridManager;
class Node;

class Reachability {
public:
    Reachability(const GridManager& grid, const std::vector<engine::Vec3>& targets);

    /// Whether the path search from `start` to one of the targets would find a path of at least one point.
    bool CanWalkInFrom(engine::Vec3 start) const;

private:
    bool IsTarget(const Node* node) const;
    bool FloodFromStart(const Node& start) const;

    const GridManager& grid_;
    std::vector<const Node*> targets_;
    std::vector<char> reached_;  // by flat node index
};

}  // namespace game
