// The walls around the board: placed from the board's size, the top wall left where the scene put it.
#include "game/board/wall_locator.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "game/board/map_controller.hpp"

namespace {

// Gives a MapController only its size, hands a WallLocator four transforms and checks where
// LocateBorders puts them. The locator gets no reference to the board from the test, so it has to
// find it by itself.
TEST(WallLocatorTest, WallsStandAroundASixByEightBoard) {
    engine::RuntimeOptions options;
    options.consoleLog = false;
    engine::Runtime rt(options);
    rt.scenes().Register("S", "S", [](engine::Scene&, std::string&) { return true; });
    rt.scenes().LoadSceneNow("S");
    auto* board = rt.CreateObject("board")->AddComponent<game::controllers::MapController>();
    board->_gridSizeX = 6;
    board->_gridSizeY = 8;
    auto* walls = rt.CreateObject("walls")->AddComponent<game::objects::WallLocator>();
    walls->leftWall = rt.CreateObject("l")->transform();
    walls->rightWall = rt.CreateObject("r")->transform();
    walls->bottomWall = rt.CreateObject("b")->transform();
    walls->topWall = rt.CreateObject("t")->transform();
    // No coordinate is zero or shared with another wall, so a write to this transform would show.
    walls->topWall->SetPosition({1, 2, 3});
    walls->LocateBorders();
    // The offsets are half the board plus a quarter: 6 / 2 + 0.25 = 3.25 across, 8 / 2 + 0.25 =
    // 4.25 at the bottom.
    EXPECT_EQ(walls->leftWall->position(), engine::Vec3(-3.25f, 0, 4.5f));
    EXPECT_EQ(walls->rightWall->position(), engine::Vec3(3.25f, 0, 4.5f));
    EXPECT_EQ(walls->bottomWall->position(), engine::Vec3(0, 0, -4.25f));
    EXPECT_EQ(walls->topWall->position(), engine::Vec3(1, 2, 3)) << "the top wall is left alone";
}

}  // namespace
