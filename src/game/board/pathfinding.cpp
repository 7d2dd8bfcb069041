// The A* search over the navigation grid, path retracing and the developer keys.
//
// Search speed. The open list keeps the game's pick rule and insertion order exactly, with a summary
// tree that skips the blocks of entries that cannot change the pick (see OpenList for why no priority
// queue can). The nodes are read in place from the grid's block, the closed set is a per-node mark
// holding the number of the search that set it, neighbours are visited in the same order, and the
// scratch is kept by the component, so a warmed-up search allocates only its result. Every node visited,
// every cost written and every entry order is the same as in FindPathReference; a randomised test checks
// paths, failures and the costs left in the nodes against it.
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
    // The nodes sit in one block in cell-number order (x * height + y), so a node's number is its
    // offset and its side neighbours are one column (height) or one row (1) away.
    Node* const base = gridManager->NodeData();
    const int width = gridManager->nodes.width(), height = gridManager->nodes.height();
    const auto step = static_cast<std::ptrdiff_t>(height);
    BeginSearch(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::uint32_t closed = _searchMark;
    std::uint32_t* const closedMark = _closedMark.data();

    // The start node is taken whether or not it is walkable, with whatever costs it still has.
    _open.Append(static_cast<std::size_t>(startNode - base), startNode, startNode->fCost(), startNode->hCost);

    while (!_open.empty()) {
        Node* current = _open.TakeBest();
        const std::ptrdiff_t at = current - base;
        closedMark[at] = closed;

        if (current == targetNode) {
            RetracePath(*startNode, *targetNode, includeLastMove);
            return;
        }

        auto visit = [&](std::ptrdiff_t next) {
            Node& neighbour = base[next];
            if (!neighbour.walkable || closedMark[next] == closed)
                return;
            const std::int32_t newCost = current->gCost + GetDistance(*current, neighbour);
            const auto id = static_cast<std::size_t>(next);
            const bool inOpen = _open.Contains(id);
            if (newCost < neighbour.gCost || !inOpen) {
                neighbour.gCost = newCost;
                neighbour.hCost = GetDistance(neighbour, *targetNode);
                neighbour.parent = current;
                if (inOpen) {
                    _open.UpdateCosts(id, neighbour.fCost(), neighbour.hCost);
                } else {
                    _open.Append(id, &neighbour, neighbour.fCost(), neighbour.hCost);
                }
            }
        };
        // The grid's neighbour order: x - 1, x + 1, y - 1, y + 1.
        if (current->gridX > 0)
            visit(at - step);
        if (current->gridX + 1 < width)
            visit(at + step);
        if (current->gridY > 0)
            visit(at - 1);
        if (current->gridY + 1 < height)
            visit(at + 1);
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
