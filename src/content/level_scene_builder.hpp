// Builds a level scene from level data, the way a prefab would. This file puts the level together from
// the small builders, in the order the game relies on: the level's data and lighting, the camera framing
// the board, the board (board_builder), the cats (cat_builder) and boxes (box_builder), the touch handler
// and matcher (rules_builder), the path lines (path_line_builder), the user interface (level_ui_builder),
// and the game controller last.
#pragma once

#include <vector>

#include "content/board_builder.hpp"
#include "content/box_builder.hpp"
#include "content/cat_builder.hpp"
#include "content/level_data.hpp"
#include "engine/scene.hpp"
#include "game/presentation/lighting_settings.hpp"

namespace game {
class CatAndBoxMatcher;
namespace controllers {
class GameController;
class MapController;
}  // namespace controllers
}  // namespace game

namespace content {

/// The level's controllers, as made by BuildLevelScene.
struct BuiltLevel {
    game::controllers::GameController* game = nullptr;
    game::controllers::MapController* board = nullptr;
    game::CatAndBoxMatcher* matcher = nullptr;
};

/// Fills `scene` with the level. The data must have passed the level file checks. The level's lighting
/// preset is looked up in `presets` (it must outlive the scene); without it the scene keeps default lighting.
BuiltLevel BuildLevelScene(engine::Scene& scene, const LevelData& level,
                           const std::vector<game::SceneLightSettings>* presets = nullptr);

}  // namespace content
