// The idle hint and the search for a possible move.
//
// The search answers "could this cat walk into this box now", which only depends on whether a path
// exists. Instead of one path search per cat and box cell we flood the walkable cells once per box from
// its cells (board/reachability.hpp); a cat can walk in exactly when a side neighbour of its start node
// was reached. The path search is complete on the grid (it explores every walkable node it can reach
// before giving up), so both give the same answer; a randomised test holds them against each other.
#include "engine/runtime.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"
#include "game/board/reachability.hpp"
#include "game/flow/app_manager.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/rules/game_configs.hpp"

namespace game {

void CatAndBoxMatcher::Update() {
    if (_hasActiveHintTarget || _isLevelCompleted)
        return;
    _hintTimer += runtime().time().deltaTime();
    const float frequency =
        gameConfigs ? gameConfigs->hintFrequency : controllers::GameConfigs{}.hintFrequency;
    if (_hintTimer > frequency && AppManager::Level() != 1) {
        onStuckForTooLong.Invoke();
        FindACatBoxPairWithActivePath(true);
        _hintTimer = 0;
        _hasActiveHintTarget = true;
    }
}

bool CatAndBoxMatcher::CanReachBox(const Cat* cat, const Box* box) {
    const GridManager* grid = _mapController ? _mapController->gridManager : nullptr;
    if (!grid)
        return true;  // no grid to flood: let the path search decide
    std::vector<engine::Vec3> targets;
    for (const GridCell* cell : box->parentCells) {
        if (cell)
            targets.push_back(cell->transform()->position());
    }
    const Reachability reach(*grid, targets);
    return reach.CanWalkInFrom(cat->GetCachedPosition());
}

bool CatAndBoxMatcher::FindACatBoxPairWithActivePath(bool blink) {
    const float interval = gameConfigs ? gameConfigs->continuesHintFrequencyForTheSamePair
                                       : controllers::GameConfigs{}.continuesHintFrequencyForTheSamePair;
    bool found = false;
    _mapController->SetInTransitionBoxesWalkable(true);
    for (Box* box : _mapController->GetBoxes()) {
        if (box->IsLocked)
            continue;
        box->SetParentsWalkable(true);
        _mapController->UpdateGrid();

        std::vector<engine::Vec3> targets;
        for (const GridCell* cell : box->parentCells) {
            if (cell)
                targets.push_back(cell->transform()->position());
        }
        const Reachability reach(*_mapController->gridManager, targets);
        for (Cat* cat : _mapController->GetCats()) {
            if (cat->IsLocked())
                continue;
            engine::Transform* marker = nullptr;
            if (!box->HasPlaceForCat(cat->ID, marker))
                continue;
            if (!reach.CanWalkInFrom(cat->GetCachedPosition()))
                continue;
            found = true;
            if (blink) {
                cat->BlinkHint(false, interval);
                box->BlinkHint(false, interval);
            }
            break;
        }

        if (pathfinding)
            pathfinding->ResetPath();
        box->SetParentsWalkable(false);
        _mapController->UpdateGrid();
        if (found)
            break;
    }
    _mapController->SetInTransitionBoxesWalkable(false);
    return found;
}

}  // namespace game
