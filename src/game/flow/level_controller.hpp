// Turns the player's stored level number into a level scene and loads it. Holds the ordered level list
// and the index from which the list loops once the player has passed its end, so a finite list plays
// forever. Lives in the start-up scene and survives every scene load; level scenes reach it through
// `instance`. A level whose scene cannot be built (a broken or missing file) would hold the player on
// the last board for good, so the controller says so and goes on with the next level.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/connection.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "game/flow/level_config.hpp"

namespace game {

class LevelController : public engine::Component {
public:
    /// The live level controller; set when it starts, absent before.
    static LevelController* instance();

    /// 0-based list index at which play resumes after the last entry.
    std::int32_t loopedLevelStartIndex = 8;
    /// The level scenes in play order.
    std::vector<LevelConfig> levelConfigs;

    /// The level number of the last load.
    std::int32_t Level() const { return _level; }

    void PlayCurrentLevel();
    /// Tells the scene manager that the stored level will be loaded soon, so its file can be read ahead.
    void PrepareCurrentLevel();
    /// Stored level + 1, then load.
    void PlayNext();
    /// Stored level - 1, then load.
    void PlayPrevious();
    /// Stored level + 1 without a load.
    void LevelCompleted();
    /// Logs "Level Fail..." and reloads.
    void OnLevelFail();
    /// Loads the scene named "MenuScene".
    void OnClickHome();

    /// The list index that level number `level` plays with `count` entries and loop start `loopStart`,
    /// or nothing when the rule picks no entry (empty list, level below 1, bad loop start).
    static std::optional<int> PickIndex(std::int32_t level, int count, std::int32_t loopStart);

    /// List labelling for the level list tool: localLevelIndex and generatedName of every entry.
    void Validate();
    static void ValidateConfigs(std::vector<LevelConfig>& configs, int loopedNormalLevels);

    /// A new list with the same elements in an order fixed by `seed`: one draw per element, in list
    /// order, used as a sort key. The input is not changed.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list, int seed) {
        engine::Random random(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
        std::vector<std::pair<std::uint64_t, std::size_t>> keys;
        keys.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            keys.emplace_back(random.Next(), i);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(list.size());
        for (const auto& k : keys)
            out.push_back(list[k.second]);
        return out;
    }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadLevel();
    /// The list entry that plays level number `level`; with `report` the fallbacks are logged.
    const LevelConfig* ConfigOf(std::int32_t level, bool report) const;
    /// Stores and loads the next level when the scene of the last load could not be built; after as
    /// many levels in a row as the list holds, it gives up and stores the first of them again.
    void OnSceneLoadFailed(const std::string& nameOrPath);

    std::int32_t _level = 0;
    std::string requested_;  ///< the scene the last load asked for, until it is built or refused
    std::size_t skippedInARow_ = 0;
    std::int32_t firstSkipped_ = 0;  ///< the level whose load began the current run of failures
    engine::ScopedConnection loaded_, loadFailed_;
};

}  // namespace game
