// A box on the board: covers one or more cells and takes a fixed set of cats, one slot per cat. It hands
// out slots in the order of its slot markers, counts reservations and arrivals, drives its badges and its
// counted lid, raises its completion on the last expected arrival, and plays its disappearance.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "game/rules/cat_id_count_pair.hpp"

namespace engine {
class Animator;
class ParticleEffect;
class TweenComponent;
class Transform;
}  // namespace engine

namespace game {

class ActorHighlighter;
class BoxUI;
class Cat;
class GridCell;

class Box : public engine::Component {
public:
    /// Tag of the direct children that mark the slots.
    static constexpr const char* kSlotMarkerTag = "AreaChecker";

    /// Raised once, with the box, when the arrivals reach `_assignedCatCount`.
    engine::Event<Box*> onBoxComplete;
    /// Number of arrivals that completes the box.
    std::int32_t _assignedCatCount = 0;
    ActorHighlighter* highlighter = nullptr;
    std::vector<BoxUI*> boxUIs;
    /// Lid animation: triggers "Open" and "Close".
    engine::Animator* animator = nullptr;
    engine::TweenComponent* disappearAnimation = nullptr;
    engine::ParticleEffect* disappearParticleSystem = nullptr;
    /// A big box shows its badges again when its lid closes, and waits longer before it vanishes.
    bool isBigBox = true;
    std::vector<GridCell*> parentCells;
    /// The cats the box takes; at run time each count is the number still expected to arrive.
    std::vector<CatIdCountPair> acceptedCatIDs;
    /// When set the box takes no further cats, and taps on it are ignored.
    bool IsLocked = false;

    /// Whether a slot can be reserved for a cat of this ID; hands out the next free slot's marker
    /// (even when the answer is false; callers use it only on true).
    bool HasPlaceForCat(std::int32_t catID, engine::Transform*& marker) const;
    /// Reserves the next slot for the cat; locks the box when nothing is left to reserve.
    void PreProcessCat(Cat* cat);
    bool HasAllCatsAssigned() const;
    /// Records an arrival, updates the badge and raises the completion on the completing arrival.
    void CatArrived(Cat* cat);
    bool HasAllCatsInside() const { return _arrivedCatCount == _assignedCatCount; }
    /// Counted lid: opens on the first open request, closes when every open has been matched.
    void AnimateOpen(bool isOpen);
    void ForceClose();
    void AnimateDisappear();
    /// Marks the covered cells walkable or blocked; a box that is gone or going frees them always.
    void SetParentsWalkable(bool isWalkable);
    /// A random cat ID among the entries with open reservations, 0 if none.
    std::int32_t GetRandomRequiredCatID();
    void Highlight(bool isHighlighted);
    void AnimateWrong();
    void BlinkHint(bool stop, float interval);
    bool IsSetAsDisabled() const { return _setAsDisabled; }
    void SetLocked(bool isLocked) { IsLocked = isLocked; }
    void ClearCellData();

    // Read-only views for tests and the front end.
    const std::vector<engine::Transform*>& slotMarkers() const { return _catPositions; }
    const std::vector<CatIdCountPair>& openReservations() const { return preProcessedCatIDs; }
    const std::vector<Cat*>& arrivedCats() const { return _arrivedCats; }
    std::int32_t arrivedCatCount() const { return _arrivedCatCount; }
    std::int32_t preProcessedCatCount() const { return _preProcessedCatCount; }

protected:
    void Awake() override;

private:
    CatIdCountPair* FindPair(std::vector<CatIdCountPair>& list, std::int32_t id, const char* what);
    void SetBadgesVisible(bool visible);

    std::int32_t _arrivedCatCount = 0;
    std::int32_t _preProcessedCatCount = 0;
    std::vector<engine::Transform*> _catPositions;
    std::vector<Cat*> _arrivedCats;
    std::vector<CatIdCountPair> preProcessedCatIDs;
    std::int32_t _animationCounter = 0;
    bool _setAsDisabled = false;
};

}  // namespace game
