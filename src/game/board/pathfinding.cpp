// The A* search over the navigation grid, path retracing and the developer keys.
//
// Search speed. The open list keeps the game's pick rule and insertion order exactly (see OpenList for
// why no priority queue can). The closed set is a per-node mark holding the number of the search that
// set it, neighbours are visited in place in the same order, and the scratch is kept by the component,
// so a warmed-up search allocates only its result. Every node visited, every cost written and every
// entry order is the same as in FindPathReference; a randomised test checks paths, failures and the
// costs left in the nodes against it.
#include "game/board/pathfinding.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/transform.hpp"
#include "game/board/grid_cell.hpp"

namespace game {

std::vector<engine::Vec3> Pathfinding::GetPath(engine::Vec3 startPos, engine::Vec3 targetPos,
                                               bool includeLastMove, const StuckAction& stuckAction) {
    UpdateNavigation();
    FindPath(startPos, targetPos, includeLastMove, stuckAction);
    return GetPathPositions();
}

void Pathfinding::BeginSearch(std::size_t nodeCount) {
    _open.Reset(nodeCount);
    if (_closedMark.size() != nodeCount)
        _closedMark.assign(nodeCount, 0);
    if (_searchMark == std::numeric_limits<std::uint32_t>::max()) {
        std::fill(_closedMark.begin(), _closedMark.end(), 0);
        _searchMark = 0;
    }
    ++_searchMark;
}

void Pathfinding::FindPath(engine::Vec3 startPos, engine::Vec3 targetPos, bool includeLastMove,
                           const StuckAction& stuckAction) {
    Node* startNode = gridManager != nullptr ? gridManager->NodeFromWorldPoint(startPos) : nullptr;
    Node* targetNode = gridManager != nullptr ? gridManager->NodeFromWorldPoint(targetPos) : nullptr;
    if (startNode == nullptr || targetNode == nullptr) {
        // No grid: there is no way anywhere.
        if (stuckAction)
            stuckAction();
        return;
    }
    const Grid2D<std::shared_ptr<Node>>& nodes = gridManager->nodes;
    BeginSearch(nodes.elements().size());
    const std::uint32_t closed = _searchMark;
    auto id = [&nodes](const Node& n) { return nodes.FlatIndex(n.gridX, n.gridY); };

    // The start node is taken whether or not it is walkable, with whatever costs it still has.
    _open.Append(id(*startNode), startNode, startNode->fCost(), startNode->hCost);

    while (!_open.empty()) {
        Node* current = _open.TakeBest();
        _closedMark[id(*current)] = closed;

        if (current == targetNode) {
            RetracePath(*startNode, *targetNode, includeLastMove);
            return;
        }

        gridManager->ForEachNeighbour(*current, [&](Node& neighbour) {
            const std::size_t at = id(neighbour);
            if (!neighbour.walkable || _closedMark[at] == closed)
                return;
            const std::int32_t newCost = current->gCost + GetDistance(*current, neighbour);
            const bool inOpen = _open.Contains(at);
            if (newCost < neighbour.gCost || !inOpen) {
                neighbour.gCost = newCost;
                neighbour.hCost = GetDistance(neighbour, *targetNode);
                neighbour.parent = current;
                if (inOpen) {
                    _open.UpdateCosts(at, neighbour.fCost(), neighbour.hCost);
                } else {
                    _open.Append(at, &neighbour, neighbour.fCost(), neighbour.hCost);
                }
            }
        });
    }

    if (stuckAction)
        stuckAction();
}

void Pathfinding::RetracePath(Node& startNode, Node& endNode, bool includeLastMove) {
    std::vector<std::shared_ptr<Node>> retraced;
    for (Node* node = &endNode; node != &startNode && node != nullptr; node = node->parent)
        retraced.push_back(gridManager->nodes[node->gridX][node->gridY]);
    std::reverse(retraced.begin(), retraced.end());
    if (!includeLastMove && !retraced.empty())
        retraced.pop_back();
    gridManager->path = std::move(retraced);
}

std::int32_t Pathfinding::GetDistance(const Node& nodeA, const Node& nodeB) {
    const std::int32_t dx = std::abs(nodeA.gridX - nodeB.gridX);
    const std::int32_t dy = std::abs(nodeA.gridY - nodeB.gridY);
    const std::int32_t low = std::min(dx, dy), high = std::max(dx, dy);
    return 14 * low + 10 * (high - low);
}

std::vector<engine::Vec3> Pathfinding::GetPathPositions() const {
    std::vector<engine::Vec3> positions;
    if (gridManager == nullptr)
        return positions;
    positions.reserve(gridManager->path.size());
    for (const auto& node : gridManager->path) {
        const GridCell* cell = node->ConnectedGridCell;
        positions.push_back(cell != nullptr ? cell->transform()->position() : node->worldPosition);
    }
    return positions;
}

void Pathfinding::ResetPath() {
    if (gridManager != nullptr)
        gridManager->ClearPath();
}

void Pathfinding::UpdateNavigation() {
    if (gridManager != nullptr)
        gridManager->UpdateNavigation();
}

void Pathfinding::Update() {
    const engine::Input& input = runtime().input();
    if (input.GetKeyDown(engine::Key::Digit1)) {
        for (const engine::Vec3& p : GetPathPositions())
            engine::log::Info(fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z));
    } else if (input.GetKeyDown(engine::Key::Digit2)) {
        ResetPath();
    }
}

}  // namespace game
