// What a level scene knows about itself beyond its objects: the hint timing asset, the tutorial flag, the
// lighting preset's name and the board size. One per level scene, on its "Level" object.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "game/rules/game_configs.hpp"

namespace game {

class LevelInfo : public engine::Component {
public:
    controllers::GameConfigs gameConfigs;
    bool isTutorial = false;
    std::string lightingPreset = "Default";
    int columns = 0;
    int rows = 0;
};

}  // namespace game
