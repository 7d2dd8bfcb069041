// The A* search over the navigation grid, path retracing and the developer keys.
//
// The open list.
// The node picked from the open list is the result of a left-to-right scan: start with the first
// entry; each later entry whose fCost is not greater and whose hCost is smaller than the current pick
// becomes the pick. A priority queue cannot reproduce that. Take entries in insertion order
// A(f 10, h 5), B(f 10, h 4), C(f 8, h 4): the scan picks A, then B (10 <= 10, 4 < 5), then keeps B
// (4 < 4 fails). Insert C before B and the scan picks C (8 <= 10, 4 < 5) and keeps it (10 <= 8
// fails). Same set of entries, different picks, and neither is the minimum of (fCost, hCost) nor of any
// key computed from one entry alone: the pick depends on the order, so an ordered-by-key structure
// (heap keyed on fCost, hCost and insertion number included) would return other paths on some boards.
//
// So the open list stays an insertion-ordered sequence and the scan stays exactly as above; what is
// made fast is everything around it:
//   - entries are compact {fCost, hCost, node} records, so the scan walks one small contiguous array;
//     a record's costs are rewritten whenever the node's costs change, so they always equal the node's;
//   - removing the pick keeps the order of the others (one move of the tail, as a list removal does);
//   - membership of the open list and of the closed set are per-node marks holding the number of the
//     search that set them, so neither is a scan or a hash lookup and nothing is cleared per search;
//   - neighbours are visited in place, in the same order, without building a list;
//   - the scratch arrays are kept by the component, so a warmed-up search allocates only its result.
// Every node visited, every cost written and every entry order is the same as in FindPathReference;
// a randomised test checks paths, failures and the costs left in the nodes against it.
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
    if (_openMark.size() != nodeCount) {
        _openMark.assign(nodeCount, 0);
        _closedMark.assign(nodeCount, 0);
    }
    if (_searchMark == std::numeric_limits<std::uint32_t>::max()) {
        std::fill(_openMark.begin(), _openMark.end(), 0);
        std::fill(_closedMark.begin(), _closedMark.end(), 0);
        _searchMark = 0;
    }
    ++_searchMark;
    _open.clear();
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
    const std::uint32_t mark = _searchMark;
    auto flat = [&nodes](const Node& n) { return nodes.FlatIndex(n.gridX, n.gridY); };

    // The start node is taken whether or not it is walkable, with whatever costs it still has.
    _open.push_back({startNode->fCost(), startNode->hCost, startNode});
    _openMark[flat(*startNode)] = mark;

    while (!_open.empty()) {
        std::size_t pick = 0;
        std::int32_t pickF = _open[0].fCost, pickH = _open[0].hCost;
        for (std::size_t i = 1; i < _open.size(); ++i) {
            if (_open[i].fCost <= pickF && _open[i].hCost < pickH) {
                pick = i;
                pickF = _open[i].fCost;
                pickH = _open[i].hCost;
            }
        }
        Node* current = _open[pick].node;
        _open.erase(_open.begin() + static_cast<std::ptrdiff_t>(pick));
        _openMark[flat(*current)] = 0;
        _closedMark[flat(*current)] = mark;

        if (current == targetNode) {
            RetracePath(*startNode, *targetNode, includeLastMove);
            return;
        }

        gridManager->ForEachNeighbour(*current, [&](Node& neighbour) {
            const std::size_t at = flat(neighbour);
            if (!neighbour.walkable || _closedMark[at] == mark)
                return;
            const std::int32_t newCost = current->gCost + GetDistance(*current, neighbour);
            const bool inOpen = _openMark[at] == mark;
            if (newCost < neighbour.gCost || !inOpen) {
                neighbour.gCost = newCost;
                neighbour.hCost = GetDistance(neighbour, *targetNode);
                neighbour.parent = current;
                if (!inOpen) {
                    _open.push_back({neighbour.fCost(), neighbour.hCost, &neighbour});
                    _openMark[at] = mark;
                } else {
                    // A shorter way to a node already waiting: its record keeps its place in the order.
                    auto entry = std::find_if(_open.begin(), _open.end(),
                                              [&](const OpenEntry& e) { return e.node == &neighbour; });
                    entry->fCost = neighbour.fCost();
                    entry->hCost = neighbour.hCost;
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
