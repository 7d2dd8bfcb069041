// Selection and the pair check.
#include "game/rules/cat_and_box_matcher.hpp"

#include <algorithm>

#include "engine/haptics.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/map_controller.hpp"
#include "game/board/pathfinding.hpp"
#include "game/presentation/fx_controller.hpp"
#include "game/presentation/path_line_factory.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/ui/touch_handler.hpp"

namespace game {

void CatAndBoxMatcher::Initialize(controllers::MapController* board) {
    if (touchHandler) {
        touchHandler->onClickCat.Subscribe([this](Cat* c) { OnClickCat(c); });
        touchHandler->onClickBox.Subscribe([this](Box* b) { OnClickBox(b); });
    }
    _mapController = board ? board : runtime().FindObjectOfType<controllers::MapController>();
    _hintTimer = 0;
}

void CatAndBoxMatcher::OnClickCat(Cat* cat) {
    // A tap on a locked cat changes nothing: the earlier selection stays, and so does its frame, so
    // what is shown selected is what the next pair check takes.
    if (cat->IsLocked())
        return;
    if (selectedCat)
        selectedCat->Highlight(false);
    ++_clickCounter;
    selectedCat = cat;
    cat->Highlight(true);
    onSelectCat.Invoke(cat);
    FxController::Haptic(engine::HapticPreset::Selection);
    FxController::PlaySound("ClickCat");
    if (selectedBox)
        CheckForPair();
}

void CatAndBoxMatcher::OnClickBox(Box* box) {
    if (box->IsLocked)
        return;  // as for a locked cat
    if (selectedBox)
        selectedBox->Highlight(false);
    ++_clickCounter;
    selectedBox = box;
    box->Highlight(true);
    onSelectBox.Invoke(box);
    FxController::Haptic(engine::HapticPreset::Selection);
    FxController::PlaySound("ClickBox");
    if (selectedCat)
        CheckForPair();
}

void CatAndBoxMatcher::SearchBoxCells(const Cat* cat, const Box* box,
                                      std::vector<std::vector<engine::Vec3>>& candidates) {
    // The nodes follow the cells only now: the reach question before needed no grid update.
    _mapController->UpdateGrid();
    for (const GridCell* cell : box->parentCells) {
        if (!cell)
            continue;
        auto path = pathfinding->GetPath(cat->GetCachedPosition(), cell->transform()->position(), true);
        if (!path.empty())
            candidates.push_back(std::move(path));
        pathfinding->ResetPath();
    }
}

void CatAndBoxMatcher::CheckForPair() {
    Cat* cat = selectedCat;
    Box* box = selectedBox;
    selectedCat = nullptr;
    selectedBox = nullptr;
    box->Highlight(false);
    cat->Highlight(false);
    if (cat->IsLocked() || box->IsLocked)
        return;

    engine::Transform* finalPosition = nullptr;
    if (!box->HasPlaceForCat(cat->ID, finalPosition)) {
        FxController::PlaySound("MatchWrong");
        box->AnimateWrong();
        return;
    }

    // First pass: only the box's own cells are opened. Second pass: also the cells of boxes whose
    // slots are all reserved, since those will vanish and the cat can wait before them. Each pass
    // searches paths only when the reach test says one exists: a search for a cell the cat cannot
    // reach would explore the whole board for nothing. One labelling of the cells serves both passes.
    std::vector<std::vector<engine::Vec3>> candidates;
    box->SetParentsWalkable(true);
    LabelReach();
    if (CanReachBox(cat, box, false))
        SearchBoxCells(cat, box, candidates);
    if (candidates.empty()) {
        _mapController->SetInTransitionBoxesWalkable(true);
        if (CanReachBox(cat, box, true))
            SearchBoxCells(cat, box, candidates);
    }
    pathfinding->ResetPath();
    box->SetParentsWalkable(false);
    _mapController->SetInTransitionBoxesWalkable(false);
    _mapController->UpdateGrid();

    // Fewest points first; equal lengths keep the order of the box's cells.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    if (candidates.empty()) {
        cat->AnimateWrong();
        engine::log::Info("No path found");
        FxController::Haptic(engine::HapticPreset::LightImpact);
        return;
    }
    std::vector<engine::Vec3> path = std::move(candidates.front());

    FxController::Haptic(engine::HapticPreset::MediumImpact);
    FxController::PlaySound("MatchCorrect");
    PathLine* pathLine =
        pathLineFactory ? pathLineFactory->DrawPath(path, cat->GetCachedPosition()) : nullptr;
    if (!pathLineFactory)
        path.insert(path.begin(), cat->GetCachedPosition());
    _hintTimer = 0;
    _hasActiveHintTarget = false;
    ++_matchEventCounter;
    cat->SetParentCellFree();
    box->PreProcessCat(cat);
    _mapController->StopAllBlinks();
    _mapController->UpdateGrid();
    cat->MovePath(std::move(path), [this, cat, box, finalPosition, pathLine] {
        OnFinishPath(cat, box, finalPosition, pathLine);
    });
    onCatSent.Invoke();
}

}  // namespace game
