// Places the border walls around the board for level set-up: left and right walls at the board's side
// edges, the bottom wall below its near edge; the top wall stays where the level put it.
#pragma once

#include "engine/component.hpp"

namespace engine {
class Transform;
}

namespace game::controllers {
class MapController;
}

namespace game::objects {

class WallLocator : public engine::Component {
public:
    // Border settings.
    engine::Transform* leftWall = nullptr;
    engine::Transform* rightWall = nullptr;
    engine::Transform* topWall = nullptr;
    engine::Transform* bottomWall = nullptr;
    /// z position given to the two side walls.
    float sideWallsTopPointZ = 4.5f;
    /// Gap between the board's edge and a wall.
    float borderGapToGameArea = 0.25f;

    /// Finds the scene's board and places the walls around it.
    void LocateBorders();
    /// Places the walls around the given board.
    void LocateBorders(const controllers::MapController& board);
};

}  // namespace game::objects
