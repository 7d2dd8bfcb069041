// Board set-up, completion counting and the blocked-cell rule.
#include "game/board/map_controller.hpp"

#include <fmt/format.h>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/pathfinding.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"

namespace game::controllers {

namespace {

/// The pieces a search of the scene would find: those not destroyed and active in the hierarchy.
template <class T>
std::vector<T*> Active(const std::vector<T*>& pieces) {
    // Filters without reordering, so the lists keep the scene-search order that the hand-over
    // promises. Entries must not be null: each one is dereferenced straight away.
    std::vector<T*> out;
    out.reserve(pieces.size());
    for (T* piece : pieces) {
        const engine::GameObject* o = piece->gameObject();
        if (!o->isDestroyed() && o->activeInHierarchy())
            out.push_back(piece);
    }
    return out;
}

}  // namespace

// Must run only once. After a hand-over a second call would find the pieces already moved out and
// end up with empty lists; after a scene search it would subscribe to every box again and count
// each completion twice.
void MapController::Initialize() {
    auto& rt = runtime();
    if (_hasPieces) {
        // A search of every component in the scene costs more than the rest of the level's start.
        _boxes = Active(_handedOver.boxes);
        _cats = Active(_handedOver.cats);
        _pathfinding = _handedOver.pathfinding;
    } else {
        _boxes = rt.FindObjectsOfType<Box>();
        _cats = rt.FindObjectsOfType<Cat>();
        _pathfinding = rt.FindObjectOfType<Pathfinding>();
    }
    // The target for OnBoxComplete is fixed here, so boxes that were inactive at this point are
    // not part of it.
    _boxCount = static_cast<std::int32_t>(_boxes.size());
    for (Box* box : _boxes) {
        box->onBoxComplete.Subscribe([this](Box* b) { OnBoxComplete(b); });
    }
    // The cats are initialized while `grid` is still unfilled and the navigation nodes are not yet
    // made.
    for (Cat* cat : _cats)
        cat->Initialize(this);
    if (_hasPieces) {
        grid = std::move(_handedOver.cells);
        _handedOver = {};
    } else {
        FillGridData();
    }
    if (gridManager) {
        // SetupGrid has to come first, because CreateGrid makes its nodes from the cell array and
        // size stored there.
        gridManager->SetupGrid(_cellSize, grid,
                               engine::Vec2(static_cast<float>(_gridSizeX), static_cast<float>(_gridSizeY)));
        gridManager->CreateGrid();
    }
}

void MapController::FillGridData() {
    grid = Grid2D<GridCell*>(_gridSizeX, _gridSizeY);
    for (GridCell* cell : runtime().FindObjectsOfType<GridCell>(true)) {
        // Columns are checked against x and rows against y: on a 5 by 3 board, indexJ 4 with
        // indexI 2 passes, while indexJ 2 with indexI 3 is logged and skipped.
        if (cell->indexJ < 0 || cell->indexJ >= _gridSizeX || cell->indexI < 0 ||
            cell->indexI >= _gridSizeY) {
            // Level files are checked on load; this guards boards built by hand.
            engine::log::Error(
                fmt::format("Board: cell '{0}' has indices ({1}, {2}) outside the {3} by {4} board.",
                            cell->gameObject()->name(), cell->indexJ, cell->indexI, _gridSizeX, _gridSizeY));
            continue;
        }
        // If two cells carry the same indices, the one found later replaces the earlier.
        grid[cell->indexJ][cell->indexI] = cell;
    }
}

// Counts calls, not distinct boxes. The test is for equality, so with 3 boxes the third call
// raises the event and a fourth does not.
void MapController::OnBoxComplete(Box* /*box*/) {
    ++_completedBoxCount;
    if (_completedBoxCount == _boxCount)
        onAllBoxesComplete.Invoke();
}

engine::Transform* MapController::GetCatTransform() const {
    Cat* cat = runtime().FindObjectOfType<Cat>();
    return cat ? cat->transform() : nullptr;
}

engine::Transform* MapController::GetBoxTransform() const {
    Box* box = runtime().FindObjectOfType<Box>();
    return box ? box->transform() : nullptr;
}

// The flag set here decides which boxes SetInTransitionBoxesWalkable and IsCellBlockedByAFilledBox
// consider.
void MapController::LockAllBoxes(bool isLocked) {
    for (Box* box : _boxes)
        box->IsLocked = isLocked;
}

void MapController::UpdateGrid() {
    // CreateGrid then UpdateNavigation, fused into one pass that keeps the nodes.
    if (gridManager)
        gridManager->RefreshGrid();
    // RefreshGrid can keep the same nodes, so a path found earlier could still lead through cells
    // that are now blocked.
    if (_pathfinding)
        _pathfinding->ResetPath();
}

void MapController::SetInTransitionBoxesWalkable(bool isWalkable) {
    for (Box* box : _boxes) {
        if (box->IsLocked)
            box->SetParentsWalkable(isWalkable);
    }
}

void MapController::StopAllBlinks() {
    for (Cat* cat : _cats)
        cat->BlinkHint(true, 0);
    for (Box* box : _boxes)
        box->BlinkHint(true, 0);
}

// The distance is three-dimensional and the limit exclusive: a target 0.05 from a cell's position
// is blocked, but one 0.5 straight above it is not.
bool MapController::IsCellBlockedByAFilledBox(engine::Vec3 target) const {
    for (const Box* box : _boxes) {
        if (!box->IsActiveAndEnabled() || !box->IsLocked || box->IsSetAsDisabled())
            continue;
        for (const GridCell* cell : box->parentCells) {
            if (cell && engine::Distance(cell->transform()->position(), target) < kBlockedDistance)
                return true;
        }
    }
    return false;
}

}  // namespace game::controllers
