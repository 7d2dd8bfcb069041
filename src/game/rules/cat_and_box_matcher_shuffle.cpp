// The shuffle: for each box in a random order, find a free cat that can reach the box's first cell and
// move a cat with an ID the box still needs into that cat's place. At most one swap per box; a cat moved
// in for a box is not moved again in the same shuffle.
//
// "Can reach the first cell" is answered by the board rules' reach test on the rebuilt grid, as in the
// hint search; the cells of locked boxes stay blocked here.
#include <algorithm>

#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"

namespace game {

namespace {

/// A uniformly random order: every element gets a fresh random 128-bit key and the list is sorted by it.
template <class T>
std::vector<T*> RandomOrder(const std::vector<T*>& items, engine::Random& random) {
    std::vector<std::pair<engine::Guid, T*>> keyed;
    keyed.reserve(items.size());
    for (T* item : items)
        keyed.emplace_back(random.NewGuid(), item);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    out.reserve(items.size());
    for (const auto& k : keyed)
        out.push_back(k.second);
    return out;
}

}  // namespace

void CatAndBoxMatcher::Shuffle() {
    _hintTimer = 0;
    for (Cat* cat : _mapController->GetCats())
        cat->didRecentlyRelocate = false;
    auto& random = runtime().random();
    const std::vector<Box*> boxes = RandomOrder(_mapController->GetBoxes(), random);
    const std::vector<Cat*> cats = RandomOrder(_mapController->GetCats(), random);

    for (Box* box : boxes) {
        if (box->IsLocked || !box->IsActiveAndEnabled())
            continue;
        box->SetParentsWalkable(true);
        _mapController->UpdateGrid();

        const GridCell* first = box->parentCells.empty() ? nullptr : box->parentCells.front();
        const GridManager* grid = _mapController->gridManager;
        if (grid) {
            _reach.Build(grid->shape(), grid->NodeWalkability());
            BoxTargets(box, true, _targets);
            _reach.Ask({}, _targets);
        }

        for (Cat* cat : cats) {
            if (cat->IsLocked() || cat->didRecentlyRelocate)
                continue;
            if (pathfinding)
                pathfinding->ResetPath();
            if (!first || !grid || !_reach.CanWalkIn(grid->NodeIndexFromWorldPoint(cat->GetCachedPosition())))
                continue;

            const std::int32_t needed = box->GetRandomRequiredCatID();
            auto partnerIt = std::find_if(cats.begin(), cats.end(), [needed](const Cat* c) {
                return !c->didRecentlyRelocate && !c->IsLocked() && c->ID == needed;
            });
            if (partnerIt == cats.end())
                continue;  // the next reaching cat draws a new ID
            Cat* partner = *partnerIt;

            const engine::Vec3 q = partner->GetCachedPosition();
            const engine::Vec3 p = cat->GetCachedPosition();
            partner->ShuffleMove(p);
            cat->ShuffleMove(q);
            partner->didRecentlyRelocate = true;
            std::swap(partner->parentCell, cat->parentCell);
            break;
        }

        if (pathfinding)
            pathfinding->ResetPath();
        box->SetParentsWalkable(false);
        _mapController->UpdateGrid();
    }
}

}  // namespace game
