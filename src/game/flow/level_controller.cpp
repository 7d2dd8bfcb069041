// Level list selection with looping, and the developer arrow keys.
#include "game/flow/level_controller.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "game/flow/app_manager.hpp"

namespace game {

namespace {
// Maps the stored level number to a list entry, loads its scene and moves on when a scene fails to
// load. Level loads here all end in LoadLevel, which rereads the stored number, so a step must be
// stored before the call. LoadLevel leaves the requested scene in a member that the scene
// manager's two events use: success clears it, failure is matched against it and counted.
engine::RuntimeLocal<LevelController*> gInstance;
}

LevelController* LevelController::instance() {
    return gInstance.get();
}

void LevelController::Start() {
    gInstance.get() = this;
    runtime().time().SetTargetFrameRate(60);
    runtime().DontDestroyOnLoad(gameObject());
    // Both subscriptions stand before the first LoadLevel, so its outcome is noticed too. A scene
    // that loads, whichever it is, ends the run of failures.
    loaded_ = runtime().scenes().sceneLoaded.SubscribeScoped([this](engine::Scene&) {
        requested_.clear();
        skippedInARow_ = 0;
    });
    loadFailed_ = runtime().scenes().sceneLoadFailed.SubscribeScoped(
        [this](const std::string& nameOrPath, const std::string&) { OnSceneLoadFailed(nameOrPath); });
    LoadLevel();
}

void LevelController::OnSceneLoadFailed(const std::string& nameOrPath) {
    // A failed scene that this controller did not request, such as the menu, must not move the
    // level.
    if (requested_.empty() || nameOrPath != requested_)
        return;
    // Cleared before PlayNext, which sets it again for the next level; clearing it afterwards
    // would lose that request.
    requested_.clear();
    if (skippedInARow_++ == 0)
        firstSkipped_ = _level;
    // With 3 entries and failures at levels 5, 6 and 7, the third failure reaches the limit and 5
    // is stored again.
    if (skippedInARow_ >= levelConfigs.size()) {
        // Nothing in the list could be built. The player stays where the run began, so that every
        // start with broken files does not carry the stored level another pass further on.
        AppManager::SetLevel(firstSkipped_);
        engine::log::Error(fmt::format(
            "None of the {0} levels in a row from level {1} to level {2} could be loaded; level {1} stays "
            "the player's level.",
            skippedInARow_, firstSkipped_, _level));
        skippedInARow_ = 0;
        return;
    }
    engine::log::Warning(fmt::format("Level {0} could not be loaded; going on with level {1}.", _level,
                                     std::int64_t{_level} + 1));
    PlayNext();
}

void LevelController::OnDestroy() {
    // A controller that is no longer the registered one must not clear its successor's entry.
    if (gInstance.get() == this)
        gInstance.get() = nullptr;
}

void LevelController::Update() {
    auto& input = runtime().input();
    if (input.GetKeyDown(engine::Key::Left))
        PlayPrevious();
    if (input.GetKeyDown(engine::Key::Right))
        PlayNext();
}

void LevelController::PlayCurrentLevel() {
    LoadLevel();
}

void LevelController::PlayNext() {
    AppManager::AddToLevel(1);
    LoadLevel();
}

void LevelController::PlayPrevious() {
    // Nothing comes before the first level: going on would store level 0, then -1, and label them so.
    if (AppManager::Level() <= 1)
        return;
    AppManager::AddToLevel(-1);
    LoadLevel();
}

void LevelController::LevelCompleted() {
    AppManager::AddToLevel(1);
}

void LevelController::OnLevelFail() {
    engine::log::Info("Level Fail...");
    LoadLevel();
}

void LevelController::OnClickHome() {
    runtime().scenes().LoadScene("MenuScene");
}

std::optional<int> LevelController::PickIndex(std::int32_t level, int count, std::int32_t loopStart) {
    if (count < 1 || level < 1)
        return std::nullopt;
    // The loop start is not examined here, so a bad one has no effect until the level number
    // passes the end of the list.
    if (level <= count)
        return static_cast<int>((level - 1) % count);
    if (loopStart < 0 || loopStart >= count)
        return std::nullopt;
    // Past the end the list cycles through its tail, from the loop start to the last entry.
    const std::int64_t cycle = count - loopStart;
    // With 10 entries and loop start 8, level 11 gives 8 + (10 - 8) % 2 = 8, level 12 gives 9 and
    // level 13 gives 8 again. The dividend cannot be negative, since the level is above the count
    // and the loop start below it.
    return static_cast<int>(loopStart + (static_cast<std::int64_t>(level) - 1 - loopStart) % cycle);
}

const LevelConfig* LevelController::ConfigOf(std::int32_t level, bool report) const {
    const int count = static_cast<int>(levelConfigs.size());
    std::optional<int> index = PickIndex(level, count, loopedLevelStartIndex);
    if (!index) {
        // The rule leaves these numbers open; we play something sensible and keep the stored number.
        if (count == 0) {
            if (report)
                engine::log::Error(
                    fmt::format("Level {0} cannot be loaded: the level list is empty.", level));
            return nullptr;
        }
        if (level < 1) {
            if (report)
                engine::log::Error(fmt::format(
                    "Level {0} is below the first level; loading the first level instead.", level));
            index = 0;
        } else {
            if (report)
                engine::log::Error(fmt::format(
                    "Level {0}: the loop start index {1} is outside the level list of {2} entries; looping "
                    "over the whole list instead.",
                    level, loopedLevelStartIndex, count));
            // Loop start 0 fits any list that is not empty, and the level is at least 1 here, so
            // an index is certain and the dereference below holds.
            index = PickIndex(level, count, 0);
        }
    }
    return &levelConfigs[static_cast<std::size_t>(*index)];
}

void LevelController::LoadLevel() {
    _level = AppManager::Level();
    // Counted before the entry is looked up, so a load that fails or finds an empty list counts as
    // well.
    AppManager::AddToPlayCount(1);
    if (const LevelConfig* config = ConfigOf(_level, true)) {
        // Set before the load is asked for, so that a failure report finds the name to match.
        requested_ = config->scene;
        runtime().scenes().LoadScene(config->scene);
    }
}

void LevelController::PrepareCurrentLevel() {
    // Fallbacks stay unlogged here, as LoadLevel reports them when the level is really loaded.
    if (const LevelConfig* config = ConfigOf(AppManager::Level(), false))
        runtime().scenes().Prepare(config->scene);
}

void LevelController::Validate() {
    ValidateConfigs(levelConfigs, 0);
}

void LevelController::ValidateConfigs(std::vector<LevelConfig>& configs, int loopedNormalLevels) {
    for (std::size_t i = 0; i < configs.size(); ++i) {
        auto& c = configs[i];
        const std::string fileName = engine::SceneNameFromPath(c.scene);
        // The offset continues an earlier numbering: with 20, the first entry becomes 21.
        c.localLevelIndex = loopedNormalLevels + static_cast<int>(i) + 1;
        c.generatedName = fmt::format("N. {0} || {1}", c.localLevelIndex, fileName);
    }
}

}  // namespace game
