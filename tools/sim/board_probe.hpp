// What the headless runner sees of a level scene's board: the cat or box on a cell, the screen point a
// tap must hit to pick it, the board as JSON for the state event, and the board as level data again so
// autoplay can solve the position the game is really in.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "content/level_data.hpp"
#include "engine/math.hpp"

namespace game {
class Box;
class Cat;
class CatAndBoxMatcher;
namespace controllers {
class MapController;
}
}  // namespace game

namespace sim {

/// The free (not yet sent) cat standing on the cell, or null.
game::Cat* CatOnCell(game::controllers::MapController& board, content::CellRef cell);
/// The box, still on the board, covering the cell, or null.
game::Box* BoxOnCell(game::controllers::MapController& board, content::CellRef cell);

/// The world point a tap aims at: a little above a cat's feet, the middle of a box's body.
engine::Vec3 AimPoint(const game::Cat& cat);
engine::Vec3 AimPoint(const game::Box& box);
/// The aim point first, then other points on the actor's collider, for when something stands in front.
std::vector<engine::Vec3> AimPoints(const game::Cat& cat);
std::vector<engine::Vec3> AimPoints(const game::Box& box);

/// The screen pixels of a world point through the main camera; empty when there is no camera or the
/// point is behind it or off the screen.
std::optional<engine::Vec2> ScreenPointOf(engine::Vec3 world);

/// The board part of the state event: cats, boxes, selection, path lines and matches in progress.
nlohmann::ordered_json BoardState(game::controllers::MapController& board,
                                  const game::CatAndBoxMatcher* matcher);

/// The position on the board as a level: the free cats on their cells, the boxes with open demand
/// with that demand, the cells of everything gone free. `original` is the level the scene was built
/// from (board size and rocks).
content::LevelData LiveLevel(const content::LevelData& original, game::controllers::MapController& board);

}  // namespace sim
