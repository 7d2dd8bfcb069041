// The idle hint and the search for a possible move.
//
// The search answers "could this cat walk into this box now", which only depends on whether a path
// exists, so it asks the board rules' reach test (board/core/reach.hpp) instead of running one path
// search per cat and box cell: the parts of the walkable cells are labelled once, each box opens its own
// cells on top, and each cat is answered from its neighbours. The path search is complete on the grid
// (it explores every walkable node it can reach before giving up), so both give the same answer; a
// randomised test holds them against each other.
//
// The boxes' cells are still switched walkable and back around each box, as the rules read. The grid is
// rebuilt once at the end instead of twice per box: nothing reads the nodes in between (the reach test
// reads the cells), and the last rebuild leaves them as the per-box rebuilds would have.
#include "engine/runtime.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"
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

void CatAndBoxMatcher::BoxTargets(const Box* box, bool firstCellOnly, std::vector<int>& out) const {
    out.clear();
    const GridManager& grid = *_mapController->gridManager;
    for (const GridCell* cell : box->parentCells) {
        if (firstCellOnly && cell != box->parentCells.front())
            break;
        if (cell)
            out.push_back(grid.NodeIndexFromWorldPoint(cell->transform()->position()));
    }
}

void CatAndBoxMatcher::LabelReach() {
    GridManager* grid = _mapController ? _mapController->gridManager : nullptr;
    if (!grid)
        return;
    if (grid->nodes.empty())
        _mapController->UpdateGrid();  // the grid's extent comes with its first nodes
    grid->ReadCellWalkability(_freeCells);
    _reach.Build(grid->shape(), _freeCells);
}

bool CatAndBoxMatcher::CanReachBox(const Cat* cat, const Box* box, bool overFullBoxes) {
    const GridManager* grid = _mapController ? _mapController->gridManager : nullptr;
    if (!grid)
        return true;  // no grid to ask: let the path search decide
    // The locked boxes' cells have been switched walkable since the labelling: they open on top.
    _opened.clear();
    if (overFullBoxes) {
        for (const Box* full : _mapController->GetBoxes()) {
            if (!full->IsLocked)
                continue;
            for (const GridCell* cell : full->parentCells) {
                const int at = grid->NodeIndexOfCell(cell);
                if (at >= 0 && cell->IsWalkable)
                    _opened.push_back(at);
            }
        }
    }
    BoxTargets(box, false, _targets);
    _reach.Ask(_opened, _targets);
    return _reach.CanWalkIn(grid->NodeIndexFromWorldPoint(cat->GetCachedPosition()));
}

bool CatAndBoxMatcher::FindACatBoxPairWithActivePath(bool blink) {
    const float interval = gameConfigs ? gameConfigs->continuesHintFrequencyForTheSamePair
                                       : controllers::GameConfigs{}.continuesHintFrequencyForTheSamePair;
    GridManager* grid = _mapController->gridManager;
    if (grid && grid->nodes.empty())
        _mapController->UpdateGrid();
    bool found = false;
    bool triedABox = false;
    _mapController->SetInTransitionBoxesWalkable(true);
    if (grid) {
        grid->ReadCellWalkability(_freeCells);
        _reach.Build(grid->shape(), _freeCells);
    }
    for (Box* box : _mapController->GetBoxes()) {
        if (box->IsLocked)
            continue;
        triedABox = true;
        box->SetParentsWalkable(true);

        if (grid) {
            _opened.clear();
            for (const GridCell* cell : box->parentCells) {
                const int at = grid->NodeIndexOfCell(cell);
                if (at >= 0 && cell->IsWalkable)
                    _opened.push_back(at);
            }
            BoxTargets(box, false, _targets);
            _reach.Ask(_opened, _targets);
        }
        for (Cat* cat : _mapController->GetCats()) {
            if (cat->IsLocked())
                continue;
            engine::Transform* marker = nullptr;
            if (!box->HasPlaceForCat(cat->ID, marker))
                continue;
            if (!grid || !_reach.CanWalkIn(grid->NodeIndexFromWorldPoint(cat->GetCachedPosition())))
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
        if (grid) {
            // A box that is gone keeps its cells walkable: the next boxes must see them so.
            for (const GridCell* cell : box->parentCells) {
                const int at = grid->NodeIndexOfCell(cell);
                if (at >= 0)
                    _reach.SetFree(at, cell->IsWalkable);
            }
        }
        if (found)
            break;
    }
    if (triedABox)
        _mapController->UpdateGrid();
    _mapController->SetInTransitionBoxesWalkable(false);
    return found;
}

}  // namespace game
