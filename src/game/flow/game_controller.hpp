// Drives one level from the moment its scene is created until the player leaves it: wires the board and
// the matcher together, shows the level number, runs the tutorial of the tutorial level, stores the next
// level number and opens the success panel when the last box completes, and starts a shuffle when no
// move is left. Reports level start, completion, restart and two custom events.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace game {

class Box;
class Cat;
class CatAndBoxMatcher;
class LevelController;
class UIController;

namespace controllers {

class MapController;

class GameController : public engine::Component {
public:
    MapController* mapController = nullptr;
    UIController* uiController = nullptr;
    CatAndBoxMatcher* catAndBoxMatcher = nullptr;
    /// True only in the tutorial level.
    bool isTutorial = false;
    /// False when the level continues a board whose earlier taps are not known: a count of only the
    /// taps since then is no record.
    bool recordsMoves = true;
    /// False for a level that is not one of the list's (a level file played as it is, `catnap-sim
    /// --level`): the stored level number belongs to another level, so the win stores neither the next
    /// level nor a fewest-moves record for it, and closing the panel goes back to the stored level.
    bool storesProgress = true;
    /// The intro card of the level ("bigBox", ...), shown once per player at its start; empty for none.
    std::string intro;

    /// Bound to the level's restart control: reports a failure and reloads the level.
    void OnClickRestart();
    /// Banner, "Shuffle" sound and the shuffle itself.
    void StartShuffle();
    /// Whether the board has been shuffled in this level (the stuck check, a restored board, the X key).
    bool hasShuffled() const { return _hasShuffled; }

    /// Raised after every shuffle, once the cats stand on their new cells.
    engine::Event<> onShuffled;
    /// Raised when the level is about to start over: the restart control or the R key.
    engine::Event<> onReplay;

    // Read-only state for tests and tools.
    std::int32_t level() const { return _level; }
    std::int32_t tutorialStep() const { return _tutorialStep; }
    bool isLevelCompleted() const { return _isLevelCompleted; }

    /// Real-time pause between the last box completing and the success panel.
    static constexpr float kSuccessDelay = 1.25f;

protected:
    void Awake() override;
    void Update() override;

private:
    void OnSelectCat(Cat* cat);
    void OnSelectBox(Box* box);
    void OnLevelCompleted();
    void OnLastMatchCompleted();
    /// The stuck check: unless the level is won, a board without a possible move is reported and shuffled.
    void ShuffleIfStuck();
    /// The stuck check of a board that starts without a move, once the player can first act on it.
    void CheckTheStartingBoard();
    void ShowSuccess();

    std::int32_t _level = 1;
    LevelController* _levelController = nullptr;
    std::int32_t _tutorialStep = 0;
    bool _isLevelCompleted = false;
    std::int32_t _fewestMoves = 0;
    bool _hasShuffled = false;
    /// Set until the board as it starts has had its stuck check (see CheckTheStartingBoard).
    bool _startCheckPending = false;
};

}  // namespace controllers
}  // namespace game
