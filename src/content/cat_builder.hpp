// The cat builder: one cat of a level scene, standing on its cell and facing the player, with its
// animator, puffs, highlighter, start animation randomizer and touch collider.
#pragma once

#include <cstddef>
#include <string>

#include "content/board_builder.hpp"
#include "content/level_data.hpp"
#include "engine/scene.hpp"

namespace game {
class Cat;
}

namespace content {

/// Physics layer of the cats; the touch handler's mask takes it.
inline constexpr int kCatLayer = 8;

/// Names of the idle animation states a cat starts in.
inline constexpr const char* kCatIdleStates[] = {"Idle", "IdleLook", "IdleTail", "IdleStretch"};

/// The picture name of a cat kind, as the front end knows it: "cat_1", "cat_2", ...
std::string CatSpriteName(int catId);

/// Makes the level's cat number `index` ("Cat_<index>") on its cell of `board`.
game::Cat* BuildCat(engine::Scene& scene, const BuiltBoard& board, const LevelData& level, std::size_t index);

}  // namespace content
