// The rule component of a level: turns taps on cats and boxes into matches. It keeps the selection (at
// most one cat and one box), checks a selected pair for room and a walking path, reserves the slot,
// draws the path line and sends the cat; plays the jump, seating and box completion when the cat
// arrives; blinks a possible pair when the player is idle; tells whether any move is left; and
// shuffles the free cats when none is.
//
// The component is split by concern: selection and the pair check here, arrival in
// cat_and_box_matcher_arrival.cpp, hints and the stuck check in cat_and_box_matcher_hints.cpp, and the
// shuffle in cat_and_box_matcher_shuffle.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/math.hpp"
#include "game/board/core/free_cells.hpp"
#include "game/board/core/reach.hpp"

namespace engine {
class Transform;
}

namespace game {

class Box;
class Cat;
class Pathfinding;
class PathLine;
class PathLineFactory;
namespace controllers {
class MapController;
struct GameConfigs;
}  // namespace controllers
namespace ui::metalayer {
class TouchHandler;
}

class CatAndBoxMatcher : public engine::Component {
public:
    engine::Event<Cat*> onSelectCat;
    engine::Event<Box*> onSelectBox;
    /// Raised when the number of matches in progress returns to zero.
    engine::Event<> onLastMatchCompleted;
    /// Raised when a cat has been sent to its box: its cell is free and the box's place is its.
    engine::Event<> onCatSent;
    /// Raised each time the idle hint fires.
    engine::Event<> onStuckForTooLong;

    ui::metalayer::TouchHandler* touchHandler = nullptr;
    Pathfinding* pathfinding = nullptr;
    const controllers::GameConfigs* gameConfigs = nullptr;
    PathLineFactory* pathLineFactory = nullptr;

    Cat* selectedCat = nullptr;
    Box* selectedBox = nullptr;

    /// Subscribes to taps and takes the board (a null board: the first one in the scene); called once
    /// by the game controller.
    void Initialize(controllers::MapController* board = nullptr);
    /// Accepted taps on cats and boxes in this level.
    std::int32_t ClickCount() const { return _clickCounter; }
    /// Carries on the count of a level continued from where it was left.
    void ContinueClickCount(std::int32_t taps) { _clickCounter = taps; }
    /// Stops the hint timer for good.
    void SetLevelCompleted() { _isLevelCompleted = true; }
    /// Whether some free cat could walk into an unlocked box that has room for it; with `blink` the
    /// first such pair (boxes outer, cats inner, in board order) starts blinking.
    bool FindACatBoxPairWithActivePath(bool blink);
    /// Swaps free cats so that boxes get cats they need on cells from which the box can be reached.
    void Shuffle();

    // Read-only state for tests, the headless runner and the front end.
    std::int32_t matchesInProgress() const { return _matchEventCounter; }
    float hintTimer() const { return _hintTimer; }
    bool hasActiveHintTarget() const { return _hasActiveHintTarget; }
    bool isLevelCompleted() const { return _isLevelCompleted; }

    // Timing of the arrival sequence.
    static constexpr float kJumpDuration = 0.35f;
    static constexpr float kJumpHeight = 2.0f;
    static constexpr int kJumpPathResolution = 10;
    static constexpr float kShrinkScale = 0.7f;
    static constexpr float kShrinkDuration = 0.25f;
    static constexpr float kShrinkDelay = 0.15f;
    static constexpr float kSquashScale = 0.6f;
    static constexpr float kSquashDuration = 0.1f;
    static constexpr float kReboundDuration = 0.1f;
    static constexpr float kSeatingPause = 0.1f;
    static constexpr float kBigBoxClosePause = 0.2f;
    static constexpr float kBoxClosePause = 0.05f;

protected:
    void Update() override;

private:
    void OnClickCat(Cat* cat);
    void OnClickBox(Box* box);
    void CheckForPair();
    /// Brings the grid up to date with the cells, then collects, for each cell of the box in order, the
    /// path from the cat if one holds a point.
    void SearchBoxCells(const Cat* cat, const Box* box, std::vector<std::vector<engine::Vec3>>& candidates);
    void OnFinishPath(Cat* cat, Box* box, engine::Transform* finalPosition, PathLine* pathLine);
    void Land(Cat* cat, Box* box, engine::Transform* finalPosition);
    void Seat(Cat* cat, Box* box, engine::Transform* finalPosition);
    void Disappear(Box* box);
    void EndMatch();
    /// Labels the reach test with the cells' walkability as it is now (what a grid update would copy
    /// into the nodes), for the questions of one pair check.
    void LabelReach();
    /// Whether the cat has a path of at least one point to some cell of the box, on the cells as
    /// labelled by LabelReach; with `overFullBoxes` the cells of the locked boxes count as open too.
    bool CanReachBox(const Cat* cat, const Box* box, bool overFullBoxes);
    /// Node numbers under the world positions of the box's cells (all of them, or the first only).
    void BoxTargets(const Box* box, bool firstCellOnly, std::vector<int>& out) const;

    bool _hasActiveHintTarget = false;
    float _hintTimer = 0;
    controllers::MapController* _mapController = nullptr;
    std::int32_t _matchEventCounter = 0;
    bool _isLevelCompleted = false;
    std::int32_t _clickCounter = 0;

    // Scratch of the reach questions, kept so that a check allocates nothing once warmed up.
    board_core::Reach _reach;
    board_core::FreeCells _freeCells;
    std::vector<int> _opened;
    std::vector<int> _targets;
};

}  // namespace game
