// Builds a level scene from level data, the way a prefab would: cells, cats and boxes with their
// colliders, highlighters, animators, particles, slot markers and badges; the board, matcher, touch
// handler, path search and path lines; the camera framing the board; and the level's user interface.
#pragma once

#include <string>

#include <vector>

#include "content/level_data.hpp"
#include "engine/scene.hpp"
#include "game/presentation/lighting_settings.hpp"

namespace content {

/// Physics layers of the actors; the touch handler's mask takes both.
inline constexpr int kCatLayer = 8;
inline constexpr int kBoxLayer = 9;

/// Names of the idle animation states a cat starts in.
inline constexpr const char* kCatIdleStates[] = {"Idle", "IdleLook", "IdleTail", "IdleStretch"};

/// The picture name of a cat kind, as the front end knows it: "cat_1", "cat_2", ...
std::string CatSpriteName(int catId);

/// World position of the centre of a board cell.
engine::Vec3 CellPosition(const LevelData& level, CellRef cell);

/// Fills `scene` with the level. The data must have passed the level file checks. The level's lighting
/// preset is looked up in `presets` (it must outlive the scene); without it the scene keeps default lighting.
void BuildLevelScene(engine::Scene& scene, const LevelData& level,
                     const std::vector<game::SceneLightSettings>* presets = nullptr);

}  // namespace content
