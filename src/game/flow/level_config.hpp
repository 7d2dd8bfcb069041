// One entry of the level list: the level scene's path plus the two labels the list tool writes.
#pragma once

#include <string>

namespace game {

struct LevelConfig {
    LevelConfig() = default;
    explicit LevelConfig(std::string scenePath) : scene(std::move(scenePath)) {}

    /// The entry's label in list views, e.g. "N. 3 || Level_12".
    std::string generatedName;
    /// The level scene, as a path (a level file under the assets' levels folder).
    std::string scene;
    /// The entry's 1-based position, written by the list labelling.
    int localLevelIndex = 0;
};

}  // namespace game
