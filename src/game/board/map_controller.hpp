// The board: the level's cells with the cats and boxes on them. Collects them when the level starts,
// hands the cells to the navigation grid, counts completed boxes and announces when all are complete,
// and offers the board-wide operations the rules and the walking cats need.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/math.hpp"
#include "game/board/grid_manager.hpp"

namespace engine {
class Transform;
}

namespace game {

class Box;
class Cat;
class GridCell;
class Pathfinding;

namespace controllers {

class MapController : public engine::Component {
public:
    /// Raised once, when the last box completes.
    engine::Event<> onAllBoxesComplete;
    /// The navigation grid of the level.
    GridManager* gridManager = nullptr;
    /// grid[column][row]: the cell with column indexJ and row indexI.
    Grid2D<GridCell*> grid;
    std::int32_t _gridSizeX = 0;  ///< columns, along x
    std::int32_t _gridSizeY = 0;  ///< rows, along z
    float _cellSize = 1.0f;

    /// What the level builder made, handed over before the level starts so that Initialize need not
    /// search the scene for it: the cats and boxes in the order a search of the scene finds them, the
    /// path search, and the cells filed by their indices ([column][row]).
    struct Pieces {
        std::vector<Cat*> cats;
        std::vector<Box*> boxes;
        Pathfinding* pathfinding = nullptr;
        Grid2D<GridCell*> cells;
    };
    void HandOver(Pieces pieces) {
        _handedOver = std::move(pieces);
        _hasPieces = true;
    }

    /// Builds the board from the pieces handed over, or else from a search of the scene; called once by
    /// the game controller at level start.
    void Initialize();
    void FillGridData();
    void OnBoxComplete(Box* box);

    /// The board's own lists (not copies), in the order the scene search returned them.
    std::vector<Cat*>& GetCats() { return _cats; }
    std::vector<Box*>& GetBoxes() { return _boxes; }
    /// The first active cat, resp. box, of a fresh scene search; null if none.
    engine::Transform* GetCatTransform() const;
    engine::Transform* GetBoxTransform() const;

    void LockAllBoxes(bool isLocked);
    /// Rebuilds navigation from the cells and forgets the last path.
    void UpdateGrid();
    /// Marks the cells of every locked box walkable or blocked.
    void SetInTransitionBoxesWalkable(bool isWalkable);
    void StopAllBlinks();
    /// Whether `target` lies within 0.1 of a cell of a box that is active, locked and not disappearing.
    bool IsCellBlockedByAFilledBox(engine::Vec3 target) const;

    std::int32_t boxCount() const { return _boxCount; }
    std::int32_t completedBoxCount() const { return _completedBoxCount; }
    Pathfinding* pathfinding() const { return _pathfinding; }

    static constexpr float kBlockedDistance = 0.1f;

private:
    Pieces _handedOver;
    bool _hasPieces = false;
    Pathfinding* _pathfinding = nullptr;
    std::int32_t _boxCount = 0;
    std::int32_t _completedBoxCount = 0;
    std::vector<Box*> _boxes;
    std::vector<Cat*> _cats;
};

}  // namespace controllers
}  // namespace game
