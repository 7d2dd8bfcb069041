// The A* search over the navigation grid, path retracing and the developer keys.
//
// Search speed. The open list keeps the game's pick rule and insertion order exactly, and folds over
// its head's rivals only (see OpenList for why no priority queue can do it). The nodes are read in
// place from the grid's block; the open and closed sets are one mark per node holding the number of
// the search that set it; neighbours are visited in the same order, and the scratch is kept by the
// component, so a warmed-up search allocates only its result. Every node visited, every cost written
// and every entry order is the same as in FindPathReference; a randomised test checks paths, failures
// and the costs left in the nodes against it.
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

namespace {

/// GetDistance for cells dx columns and dy rows apart (both >= 0): 14 per diagonal step, 10 per
/// straight one.
constexpr std::int32_t Distance(std::int32_t dx, std::int32_t dy) {
    const std::int32_t low = std::min(dx, dy), high = std::max(dx, dy);
    return 14 * low + 10 * (high - low);
}

/// What a step to a side neighbour costs.
constexpr std::int32_t kSideStep = Distance(1, 0);

}  // namespace

std::vector<engine::Vec3> Pathfinding::GetPath(engine::Vec3 startPos, engine::Vec3 targetPos,
                                               bool includeLastMove, const StuckAction& stuckAction) {
    UpdateNavigation();
    FindPath(startPos, targetPos, includeLastMove, stuckAction);
    return GetPathPositions();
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
    _open.Reset(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Worked on as a local, so that its counters stay in registers; handed back before returning.
    OpenList::State open = _open.Snapshot();
    const std::uint32_t openMark = open.OpenMark(), closedMark = open.ClosedMark();
    const std::int32_t targetX = targetNode->gridX, targetY = targetNode->gridY;

    // The start node is taken whether or not it is walkable, with whatever costs it still has.
    open.AppendReserved(static_cast<std::size_t>(startNode - base), startNode, startNode->fCost(),
                        startNode->hCost);

    while (!open.empty()) {
        Node* current = open.TakeBest();
        if (current == targetNode) {
            _open.Resume(open);
            RetracePath(*startNode, *targetNode, includeLastMove);
            return;
        }
        const std::ptrdiff_t at = current - base;
        const std::int32_t x = current->gridX, y = current->gridY;
        const std::int32_t newCost = current->gCost + kSideStep;

        // A better way to a node already in the list; rare, so a branch.
        const auto improve = [&](Node& neighbour, std::size_t id) {
            neighbour.gCost = newCost;
            neighbour.parent = current;
            // The estimate to the target does not change with the way there.
            open.UpdateCosts(id, newCost + neighbour.hCost, neighbour.hCost);
        };
        const auto visit = [&](std::ptrdiff_t next, std::int32_t nx, std::int32_t ny)
            __attribute__((always_inline)) {
            Node& neighbour = base[next];
            const auto id = static_cast<std::size_t>(next);
            const std::uint32_t mark = open.MarkOf(id);
            if (!neighbour.walkable || mark == closedMark)
                return;
            if (mark != openMark) {
                const std::int32_t h = Distance(std::abs(nx - targetX), std::abs(ny - targetY));
                neighbour.gCost = newCost;
                neighbour.hCost = h;
                neighbour.parent = current;
                open.AppendReserved(id, &neighbour, newCost + h, h);
            } else if (newCost < neighbour.gCost) {
                improve(neighbour, id);
            }
        };
        if (x > 0)
            visit(at - step, x - 1, y);
        if (x + 1 < width)
            visit(at + step, x + 1, y);
        if (y > 0)
            visit(at - 1, x, y - 1);
        if (y + 1 < height)
            visit(at + 1, x, y + 1);
    }

    _open.Resume(open);
    if (stuckAction)
        stuckAction();
}

void Pathfinding::RetracePath(Node& startNode, Node& endNode, bool includeLastMove) {
    // Counted first, then filled from the back, so the list comes out in walking order without a
    // reversal and reuses the stored list's room.
    std::size_t length = 0;
    for (const Node* node = &endNode; node != &startNode && node != nullptr; node = node->parent)
        ++length;
    const Node* node = &endNode;
    if (!includeLastMove && length > 0) {
        node = node->parent;
        --length;
    }
    const Node* const base = gridManager->NodeData();
    const auto& shared = gridManager->nodes.elements();
    auto& path = gridManager->path;
    path.clear();
    path.resize(length);
    for (std::size_t i = length; i > 0; --i, node = node->parent)
        path[i - 1] = shared[static_cast<std::size_t>(node - base)];
}

std::int32_t Pathfinding::GetDistance(const Node& nodeA, const Node& nodeB) {
    return Distance(std::abs(nodeA.gridX - nodeB.gridX), std::abs(nodeA.gridY - nodeB.gridY));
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
