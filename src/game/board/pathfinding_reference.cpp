// The path search in its plainest form, kept beside the fast one as the definition it must match.
#include <algorithm>
#include <unordered_set>

#include "game/board/pathfinding.hpp"

namespace game {

// Searches with a plain vector as the open list and a hash set as the closed one, until the target
// is taken out or the open list runs dry. Costs and parent links are written into the grid's own
// nodes, and RetracePath follows those links back to store the path.
void Pathfinding::FindPathReference(engine::Vec3 startPos, engine::Vec3 targetPos, bool includeLastMove,
                                    const StuckAction& stuckAction) {
    Node* startNode = gridManager != nullptr ? gridManager->NodeFromWorldPoint(startPos) : nullptr;
    Node* targetNode = gridManager != nullptr ? gridManager->NodeFromWorldPoint(targetPos) : nullptr;
    if (startNode == nullptr || targetNode == nullptr) {
        if (stuckAction)
            stuckAction();
        return;
    }
    std::vector<Node*> openSet{startNode};
    std::unordered_set<Node*> closedSet;
    while (!openSet.empty()) {
        Node* node = openSet[0];
        for (std::size_t i = 1; i < openSet.size(); ++i) {
            // Both conditions must hold, so after a pick with fCost 40 and hCost 30, an entry with
            // fCost 30 and hCost 30 is passed over although it is cheaper.
            if (openSet[i]->fCost() <= node->fCost() && openSet[i]->hCost < node->hCost)
                node = openSet[i];
        }
        openSet.erase(std::find(openSet.begin(), openSet.end(), node));
        closedSet.insert(node);

        if (node == targetNode) {
            RetracePath(*startNode, *targetNode, includeLastMove);
            return;
        }

        for (Node* neighbour : gridManager->GetNeighbours(*node)) {
            if (!neighbour->walkable || closedSet.contains(neighbour))
                continue;
            const std::int32_t newCost = node->gCost + GetDistance(*node, *neighbour);
            const bool inOpen = std::find(openSet.begin(), openSet.end(), neighbour) != openSet.end();
            // A node outside the open list may still hold costs from an earlier search, so it is
            // overwritten whatever its gCost says.
            if (newCost < neighbour->gCost || !inOpen) {
                neighbour->gCost = newCost;
                neighbour->hCost = GetDistance(*neighbour, *targetNode);
                neighbour->parent = node;
                if (!inOpen)
                    openSet.push_back(neighbour);
            }
        }
    }
    if (stuckAction)
        stuckAction();
}

}  // namespace game
