// The path search of a level: an A* search over the navigation grid's side neighbours, from the node
// under one world position to the node under another. A successful search stores its nodes in the
// grid manager's `path`; callers get the world positions of the cells to walk through, from the first
// cell after the start up to the target cell.
//
// Which of several paths comes back is part of the game's behaviour: the open list is scanned in
// insertion order and a later entry replaces the current pick only when its fCost is not greater and
// its hCost is smaller. That rule can pass over a node with a lower fCost, so the result is not always
// a shortest path, and it depends on the order in which nodes joined the open list.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/node.hpp"
#include "game/board/open_list.hpp"

namespace game {

class Pathfinding : public engine::Cloneable<Pathfinding> {
public:
    /// Called when a search finds no way to its target.
    using StuckAction = std::function<void()>;

    /// The level's navigation grid.
    GridManager* gridManager = nullptr;

    /// Refreshes walkability, searches, and returns the stored path's positions (a new list). After a
    /// failed search that is the path stored before, or an empty list if it was cleared.
    std::vector<engine::Vec3> GetPath(engine::Vec3 startPos, engine::Vec3 targetPos, bool includeLastMove,
                                      const StuckAction& stuckAction = {});
    /// Searches; on success stores the path in gridManager->path, otherwise calls stuckAction (if
    /// given) and leaves the stored path alone.
    void FindPath(engine::Vec3 startPos, engine::Vec3 targetPos, bool includeLastMove,
                  const StuckAction& stuckAction = {});
    /// The current world position of each stored path node's cell, in path order.
    std::vector<engine::Vec3> GetPathPositions() const;
    /// Forgets the stored path.
    void ResetPath();
    /// Copies every cell's walkability into its node.
    void UpdateNavigation();

    /// The search written as plainly as the rule reads (list scans, a hash set, a fresh neighbour list
    /// per step). FindPath must behave exactly like it; tests and benchmarks compare the two.
    void FindPathReference(engine::Vec3 startPos, engine::Vec3 targetPos, bool includeLastMove,
                           const StuckAction& stuckAction = {});

    void RemapReferences(const engine::CloneMap& map) override { gridManager = map.Remap(gridManager); }

protected:
    /// Developer keys: 1 logs the stored path, 2 clears it.
    void Update() override;

private:
    void RetracePath(Node& startNode, Node& endNode, bool includeLastMove);
    static std::int32_t GetDistance(const Node& nodeA, const Node& nodeB);

    // Scratch of FindPath, kept between searches so a search allocates nothing once warmed up.
    OpenList _open;
};

}  // namespace game
