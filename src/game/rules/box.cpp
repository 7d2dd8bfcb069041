// Box slots, reservations, arrivals, lid and disappearance.
#include "game/rules/box.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/anim/particle_effect.hpp"
#include "engine/anim/tween_component.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "game/audio/sound_system.hpp"
#include "game/board/core/box_room.hpp"
#include "game/board/grid_cell.hpp"
#include "game/presentation/actor_highlighter.hpp"
#include "game/presentation/box_ui.hpp"
#include "game/rules/cat.hpp"

namespace game {

// Hands out slots in marker order and keeps two tallies by cat ID: preProcessedCatIDs goes down
// when a cat is reserved, acceptedCatIDs when it arrives. A cat goes through HasPlaceForCat,
// PreProcessCat and later CatArrived; using up the reservations locks the box, and the completing
// arrival raises onBoxComplete. Awake has to come first, since it collects the slots and copies
// the starting counts.
void Box::Awake() {
    _catPositions.clear();
    preProcessedCatIDs.clear();
    for (const auto& pair : acceptedCatIDs)
        preProcessedCatIDs.push_back(pair);
    // Direct children only; their sibling order is the slot order.
    for (engine::Transform* child : transform()->children()) {
        if (child->gameObject()->CompareTag(kSlotMarkerTag))
            _catPositions.push_back(child);
    }
    std::stable_sort(_catPositions.begin(), _catPositions.end(),
                     [](engine::Transform* a, engine::Transform* b) {
                         return a->GetSiblingIndex() < b->GetSiblingIndex();
                     });
}

bool Box::HasPlaceForCat(std::int32_t catID, engine::Transform*& marker) const {
    marker = nullptr;
    if (_preProcessedCatCount >= static_cast<std::int32_t>(_catPositions.size()))
        return false;
    // Reservations are never given back, so their number is also the index of the next free slot:
    // with 2 of 4 reserved, the marker at index 2 is offered and slotsLeft is 2.
    marker = _catPositions[static_cast<std::size_t>(_preProcessedCatCount)];
    const int slotsLeft = static_cast<int>(_catPositions.size()) - _preProcessedCatCount;
    return board_core::HasRoomFor(preProcessedCatIDs, slotsLeft, catID);
}

CatIdCountPair* Box::FindPair(std::vector<CatIdCountPair>& list, std::int32_t id, const char* what) {
    for (auto& p : list) {
        if (p.id == id)
            return &p;
    }
    // Callers only send cats the box said it had room for; a stray ID must not break the counts.
    engine::log::Warning(fmt::format("Box '{0}': {1} a cat with ID {2}, which it does not take; ignored.",
                                     gameObject()->name(), what, id));
    return nullptr;
}

void Box::PreProcessCat(Cat* cat) {
    // Goes up even for an ID the box does not take, so such a cat still uses a slot while the open
    // counts stay as they are.
    ++_preProcessedCatCount;
    if (CatIdCountPair* p = FindPair(preProcessedCatIDs, cat->ID, "reserving for"))
        --p->count;
    if (HasAllCatsAssigned())
        IsLocked = true;
}

bool Box::HasAllCatsAssigned() const {
    // Also true for an empty list, so a box with no accepted cats locks on its first reservation.
    return std::all_of(preProcessedCatIDs.begin(), preProcessedCatIDs.end(),
                       [](const CatIdCountPair& p) { return p.count == 0; });
}

void Box::CatArrived(Cat* cat) {
    ++_arrivedCatCount;
    _arrivedCats.push_back(cat);
    if (CatIdCountPair* p = FindPair(acceptedCatIDs, cat->ID, "received")) {
        --p->count;
        for (BoxUI* badge : boxUIs) {
            if (badge && badge->HasID(cat->ID)) {
                // The badge gets the count after this arrival, so the last cat of a kind passes 0
                // and finishes the badge. The search stops at the first badge with the ID.
                badge->SetCount(p->count);
                break;
            }
        }
    }
    // Compares the total of arrivals, stray IDs included, with _assignedCatCount and not with the
    // counts per ID. Equality keeps later arrivals from raising the event again.
    if (_arrivedCatCount == _assignedCatCount)
        onBoxComplete.Invoke(this);
}

void Box::SetBadgesVisible(bool visible) {
    for (BoxUI* badge : boxUIs) {
        if (badge)
            badge->AnimateVisible(visible);
    }
}

void Box::AnimateOpen(bool isOpen) {
    if (isOpen) {
        // Only the step from 0 to 1 opens the lid. For two overlapping cats the counter goes 1, 2,
        // 1, 0, which gives one "Open" and one "Close".
        if (_animationCounter++ == 0) {
            if (animator)
                animator->SetTrigger("Open");
            SetBadgesVisible(false);
        }
        return;
    }
    if (--_animationCounter == 0) {
        if (animator)
            animator->SetTrigger("Close");
        if (isBigBox)
            SetBadgesVisible(true);
    }
}

void Box::ForceClose() {
    // Drops the open requests still counted, so the next open request starts from 0 and triggers
    // "Open" again.
    _animationCounter = 0;
    if (animator)
        animator->SetTrigger("Close");
    if (isBigBox)
        SetBadgesVisible(true);
}

void Box::AnimateDisappear() {
    // From here on SetParentsWalkable frees the cells whatever it is asked, even while the box is
    // still active and animating.
    _setAsDisabled = true;
    SoundSystem::Play("BoxDisappear");
    for (Cat* cat : _arrivedCats) {
        if (cat)
            cat->gameObject()->SetActive(false);
    }
    if (disappearAnimation) {
        disappearAnimation->Restart();
        disappearAnimation->Play();
    }
    if (disappearParticleSystem) {
        // The puff outlives the box.
        disappearParticleSystem->transform()->SetParent(nullptr, true);
        disappearParticleSystem->gameObject()->SetActive(true);
        disappearParticleSystem->Play();
    }
    if (disappearAnimation) {
        // The box stays active until the animation completes; without an animation this method
        // leaves it active.
        engine::GameObject* self = gameObject();
        disappearAnimation->onComplete.Subscribe([self] { self->SetActive(false); });
    }
}

void Box::SetParentsWalkable(bool isWalkable) {
    const bool value = (!IsActiveAndEnabled() || _setAsDisabled) ? true : isWalkable;
    for (GridCell* cell : parentCells) {
        if (cell)
            cell->IsWalkable = value;
    }
}

std::int32_t Box::GetRandomRequiredCatID() {
    auto& random = runtime().random();
    std::vector<std::pair<engine::Guid, CatIdCountPair>> keyed;
    keyed.reserve(preProcessedCatIDs.size());
    // Shuffles by sorting on random keys. One key is drawn per entry, finished kinds included, so
    // the number of draws from the runtime's random source depends only on the list's length.
    for (const auto& p : preProcessedCatIDs)
        keyed.emplace_back(random.NewGuid(), p);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The shuffled order is kept in the member list; FindPair searches by ID, so reservations
    // don't depend on it.
    for (std::size_t i = 0; i < keyed.size(); ++i)
        preProcessedCatIDs[i] = keyed[i].second;
    // Takes the first open entry whatever its count: with 3 cats of one ID and 1 of another still
    // open, both IDs are equally likely.
    for (const auto& p : preProcessedCatIDs) {
        if (p.count > 0)
            return p.id;
    }
    return 0;
}

void Box::Highlight(bool isHighlighted) {
    if (highlighter)
        highlighter->Highlight(isHighlighted);
}

void Box::AnimateWrong() {
    if (highlighter)
        highlighter->AnimateWrong();
}

void Box::BlinkHint(bool stop, float interval) {
    if (highlighter)
        highlighter->Blink(stop, interval);
}

void Box::ClearCellData() {
    // Has to come before the clear, because the cells are reached through parentCells and would
    // otherwise keep their last walkable state.
    SetParentsWalkable(true);
    parentCells.clear();
}

}  // namespace game
