// The box builder: one box of a level scene over its cells, with its lid animator, slot markers tagged
// "AreaChecker", one badge per accepted kind, the disappearance tween and puff, and its touch collider.
#pragma once

#include <cstddef>
#include <vector>

#include "content/board_builder.hpp"
#include "content/level_data.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace game {
class Box;
}

namespace content {

/// Physics layer of the boxes; the touch handler's mask takes it.
inline constexpr int kBoxLayer = 9;

/// Local places of `slots` slot markers spread over a box footprint of `width` by `depth` cells, row by
/// row from the back.
std::vector<engine::Vec3> SlotPlaces(int slots, float width, float depth);

/// Makes the level's box number `index` ("Box_<index>") over its cells of `board`.
game::Box* BuildBox(engine::Scene& scene, const BuiltBoard& board, const LevelData& level, std::size_t index);

}  // namespace content
