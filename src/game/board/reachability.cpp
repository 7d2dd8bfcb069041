// Floods over the navigation grid.
#include "game/board/reachability.hpp"

#include <algorithm>

#include "game/board/grid_manager.hpp"
#include "game/board/node.hpp"

namespace game {

// Floods breadth first from the walkable targets once, marking in reached_ the nodes that a
// walkable chain joins to them. CanWalkInFrom answers a start on a blocked, non-target node from
// its neighbours' marks and hands other starts to FloodFromStart. The marks reflect walkability at
// construction, and the grid must outlive this object, which keeps only a reference.
Reachability::Reachability(const GridManager& grid, const std::vector<engine::Vec3>& targets)
    : grid_(grid), reached_(grid.nodes.elements().size(), 0) {
    std::vector<const Node*> queue;
    for (const engine::Vec3& t : targets) {
        const Node* n = grid.NodeFromWorldPoint(t);
        if (!n)
            continue;
        // Blocked targets are recorded too, so that IsTarget knows a start standing on one, but
        // they do not seed the flood.
        targets_.push_back(n);
        const std::size_t i = grid.nodes.FlatIndex(n->gridX, n->gridY);
        if (n->walkable && !reached_[i]) {
            reached_[i] = 1;
            queue.push_back(n);
        }
    }
    // The queue grows during the walk, hence the index; the queued pointers stay usable when the
    // vector reallocates.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        grid.ForEachNeighbour(*queue[head], [&](const Node& m) {
            const std::size_t i = grid.nodes.FlatIndex(m.gridX, m.gridY);
            if (m.walkable && !reached_[i]) {
                reached_[i] = 1;
                queue.push_back(&m);
            }
        });
    }
}

bool Reachability::IsTarget(const Node* node) const {
    return std::find(targets_.begin(), targets_.end(), node) != targets_.end();
}

bool Reachability::CanWalkInFrom(engine::Vec3 start) const {
    const Node* s = grid_.NodeFromWorldPoint(start);
    if (!s)
        return false;
    // The shared marks may stem from the start itself: if it is the only target, its walkable
    // neighbours are marked although no other target can be reached.
    if (s->walkable || IsTarget(s))
        return FloodFromStart(*s);
    bool reached = false;
    grid_.ForEachNeighbour(*s, [&](const Node& m) {
        if (reached_[grid_.nodes.FlatIndex(m.gridX, m.gridY)])
            reached = true;
    });
    return reached;
}

bool Reachability::FloodFromStart(const Node& start) const {
    // The start is closed first, so ways that pass through it again don't count.
    std::vector<char> seen(reached_.size(), 0);
    seen[grid_.nodes.FlatIndex(start.gridX, start.gridY)] = 1;
    std::vector<const Node*> queue{&start};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        bool hit = false;
        grid_.ForEachNeighbour(*queue[head], [&](const Node& m) {
            const std::size_t i = grid_.nodes.FlatIndex(m.gridX, m.gridY);
            // The visit goes on to the remaining neighbours after a hit, so the flag turns those
            // calls into no-ops.
            if (hit || seen[i] || !m.walkable)
                return;
            seen[i] = 1;
            if (IsTarget(&m))
                hit = true;
            queue.push_back(&m);
        });
        if (hit)
            return true;
    }
    return false;
}

}  // namespace game
