// The position on a level scene's board as a level of its own: the free cats on their cells, the boxes
// with open demand with that demand, the cells of everything gone free. The level snapshot saves it,
// and the headless runner's autoplay solves it.
#pragma once

#include "content/level_data.hpp"

namespace game::controllers {
class MapController;
}

namespace content {

/// `original` is the level the scene was built from (board size, rocks, lighting and the rest).
LevelData LiveLevel(const LevelData& original, game::controllers::MapController& board);

}  // namespace content
