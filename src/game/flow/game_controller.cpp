// Level start, tutorial, completion, stuck check and restart.
#include "game/flow/game_controller.hpp"

#include <fmt/format.h>

#include "engine/haptics.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "game/board/map_controller.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/level_controller.hpp"
#include "game/presentation/fx_controller.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/services/olvane_sdk_tracking.hpp"
#include "game/ui/ui_controller.hpp"

namespace game::controllers {

void GameController::Awake() {
    mapController->Initialize();
    mapController->onAllBoxesComplete.Subscribe([this] { OnLevelCompleted(); });
    _level = AppManager::Level();
    _levelController = LevelController::instance();
    OlvaneSDK::Tracking::TrackLevelStart(_level, "", "");
    uiController->SetLevel(_level);
    uiController->ShowIntroCard(intro);
    if (isTutorial) {
        mapController->LockAllBoxes(true);
        uiController->ShowTutorial(mapController->GetCatTransform());
    }
    catAndBoxMatcher->Initialize(mapController);
    catAndBoxMatcher->onSelectCat.Subscribe([this](Cat* c) { OnSelectCat(c); });
    catAndBoxMatcher->onSelectBox.Subscribe([this](Box* b) { OnSelectBox(b); });
    catAndBoxMatcher->onLastMatchCompleted.Subscribe([this] { OnLastMatchCompleted(); });
    // A cat sent before the starting board was checked ends in the last-match event, which checks.
    catAndBoxMatcher->onCatSent.Subscribe([this] { _startCheckPending = false; });
    // The tutorial's boxes are locked until its first cat: that board is checked when they open.
    _startCheckPending = !isTutorial;
}

void GameController::OnSelectCat(Cat*) {
    if (!isTutorial || _tutorialStep != 0)
        return;
    mapController->LockAllBoxes(false);
    uiController->ShowTutorial(mapController->GetBoxTransform());
    _tutorialStep = 1;
    _startCheckPending = true;
}

void GameController::OnSelectBox(Box*) {
    if (!isTutorial || _tutorialStep != 1)
        return;
    uiController->HideTutorial();
    _tutorialStep = 2;
}

void GameController::OnLevelCompleted() {
    OlvaneSDK::Tracking::TrackLevelComplete(_level, "", "");
    OlvaneSDK::Tracking::TrackEvent("LevelCompleteClickCount", std::to_string(_level),
                                    std::to_string(catAndBoxMatcher->ClickCount()), "");
    // From here on the next launch starts at the next level, even if the panel is never closed.
    if (storesProgress)
        AppManager::AddToLevel(1);
    // Its file is read while the success panel shows, not in the frame that loads it.
    if (_levelController)
        _levelController->PrepareCurrentLevel();
    // A level outside the list keeps no record: this play is the only one known.
    const std::int32_t moves = catAndBoxMatcher->ClickCount();
    _fewestMoves = !storesProgress ? moves
                   : recordsMoves  ? AppManager::RecordMoves(_level, moves)
                                   : AppManager::FewestMoves(_level);
    _isLevelCompleted = true;
    catAndBoxMatcher->SetLevelCompleted();
    runtime().tweens().DelayedCall(
        kSuccessDelay, [this] { ShowSuccess(); }, true, gameObject());
}

void GameController::ShowSuccess() {
    FxController::Haptic(engine::HapticPreset::Success);
    FxController::PlaySound("Win");
    engine::log::Info(
        fmt::format("Level {0} completed! with {1} moves", _level, catAndBoxMatcher->ClickCount()));
    LevelController* levels = _levelController;
    uiController->ShowSuccess(_level, [levels] {
        if (levels)
            levels->PlayCurrentLevel();
    });
    uiController->SetSuccessMoves(catAndBoxMatcher->ClickCount(), _fewestMoves);
}

void GameController::OnLastMatchCompleted() {
    ShuffleIfStuck();
}

void GameController::ShuffleIfStuck() {
    if (_isLevelCompleted)
        return;
    if (catAndBoxMatcher->FindACatBoxPairWithActivePath(false))
        return;
    OlvaneSDK::Tracking::TrackEvent("Shuffle", std::to_string(_level),
                                    std::to_string(catAndBoxMatcher->ClickCount()), "");
    engine::log::Info("No possible move left. Shuffle start!");
    StartShuffle();
}

void GameController::StartShuffle() {
    _hasShuffled = true;
    uiController->ShowNoPossibleMoveLeft();
    FxController::PlaySound("Shuffle");
    catAndBoxMatcher->Shuffle();
    onShuffled.Invoke();
}

void GameController::CheckTheStartingBoard() {
    // The stuck check runs when the last match ends, so a board that starts without a move (a level file
    // made by hand; the shipped levels are proven solvable) would never get one: no match can start.
    // It is checked once the player could first act on it: not under the intro card, which takes every
    // tap and hides the banner, nor while the tutorial still holds the boxes locked. A board already
    // shuffled (a restored board that was not proven solvable) is left to the next match's check.
    if (!_startCheckPending || uiController->IsIntroCardShowing())
        return;
    _startCheckPending = false;
    if (!_hasShuffled)
        ShuffleIfStuck();
}

void GameController::OnClickRestart() {
    // Not once the level is won, as the R key: the next level is stored already, and the reload would
    // skip the result for it.
    if (_isLevelCompleted)
        return;
    OlvaneSDK::Tracking::TrackLevelFail(_level, "", "");
    onReplay.Invoke();
    if (_levelController)
        _levelController->PlayCurrentLevel();
}

void GameController::Update() {
    CheckTheStartingBoard();
    auto& input = runtime().input();
    // Not once the level is won: the next level is already stored, and the board replayed would be
    // played, labelled and recorded as that one.
    if (input.GetKeyDown(engine::Key::R) && !_isLevelCompleted) {
        // Straight through the scene manager: no play count, no report. By the scene's path where it
        // has one: levels in different folders may share a file name, and with it a scene name.
        if (engine::Scene* scene = runtime().scenes().GetActiveScene()) {
            onReplay.Invoke();
            runtime().scenes().LoadScene(scene->path().empty() ? scene->name() : scene->path());
        }
    }
    if (input.GetKeyDown(engine::Key::X))
        StartShuffle();
}

}  // namespace game::controllers
