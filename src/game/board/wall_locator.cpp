// Wall placement from the board's extent.
#include "game/board/wall_locator.hpp"

#include "engine/runtime.hpp"
#include "engine/transform.hpp"
#include "game/board/map_controller.hpp"

namespace game::objects {

// Moves the side and bottom walls to half the board's size plus the gap, measured from the origin,
// and skips any wall that is not set. Without a board in the scene nothing moves.
void WallLocator::LocateBorders() {
    if (auto* board = runtime().FindObjectOfType<controllers::MapController>())
        LocateBorders(*board);
}

void WallLocator::LocateBorders(const controllers::MapController& board) {
    const float x = static_cast<float>(board._gridSizeX);
    const float y = static_cast<float>(board._gridSizeY);
    const float g = borderGapToGameArea;
    // With _gridSizeX 6 and a gap of 0.25 the side walls land at x -3.25 and 3.25.
    if (leftWall)
        leftWall->SetPosition({-x * 0.5f - g, 0, sideWallsTopPointZ});
    if (rightWall)
        rightWall->SetPosition({g + x * 0.5f, 0, sideWallsTopPointZ});
    if (bottomWall)
        bottomWall->SetPosition({0, 0, -y * 0.5f - g});
}

}  // namespace game::objects
