// Level files become level scenes: placement, walkability, slots, badges, and broken files refused.
#include "content/level_scene_builder.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "content/game_setup.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/map_controller.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/flow/app_manager.hpp"
#include "game/presentation/box_ui.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"

namespace {

class LevelSceneBuilderTest : public testing_support::LevelFixture {};

TEST_F(LevelSceneBuilderTest, ActorsStandOnTheirCellsAndBlockThem) {
    // The first string of cells is the highest row: the '#' at index 2 of the first of three
    // strings makes Cell(2, 2) the rock, beside the box on columns 0 and 1 of that same row. The
    // cats stand on row 0, the last string.
    Load(R"({"version": 1, "board": {"columns": 4, "rows": 3}, "cells": ["..#.", "....", "...."],
      "cats": [{"id": 1, "at": [0, 0], "speed": 3.5}, {"id": 2, "at": [3, 0]}],
      "boxes": [{"cells": [[0, 2], [1, 2]], "accepts": [{"id": 2, "count": 1}, {"id": 1, "count": 1}], "slots": 3, "big": true}]})");
    // Cells are one unit apart and the board is centred on the origin. With 4 columns and 3 rows,
    // x is column - 1.5 and z is row - 1, so column 3, row 2 lands at (1.5, 0, 1).
    EXPECT_EQ(Cell(0, 0)->transform()->position(), engine::Vec3(-1.5f, 0, -1.0f));
    EXPECT_EQ(Cell(3, 2)->transform()->position(), engine::Vec3(1.5f, 0, 1.0f));
    EXPECT_EQ(cats[0]->transform()->position(), Cell(0, 0)->transform()->position());
    EXPECT_FLOAT_EQ(cats[0]->moveSpeed, 3.5f);
    EXPECT_EQ(cats[0]->parentCell, Cell(0, 0));
    EXPECT_FALSE(Cell(0, 0)->IsWalkable) << "a cat's cell";
    EXPECT_FALSE(Cell(2, 2)->IsWalkable) << "a rock";
    EXPECT_FALSE(Cell(1, 2)->IsWalkable) << "a box's cell";
    EXPECT_TRUE(Cell(2, 1)->IsWalkable);
    EXPECT_TRUE(Cell(2, 2)->gameObject()->CompareTag("Rock"));

    game::Box* box = boxes[0];
    // The count of cats still needed is the sum over the accepted kinds, 1 + 1 = 2. The slot
    // markers follow "slots" instead, so a box may have three places and need only two cats.
    EXPECT_EQ(box->_assignedCatCount, 2);
    EXPECT_EQ(box->slotMarkers().size(), 3u);
    EXPECT_EQ(box->parentCells[0], Cell(0, 2));
    EXPECT_TRUE(box->isBigBox);
    ASSERT_EQ(box->boxUIs.size(), 2u);
    // Kind 2 is accepted first although cat 1 comes first in the level, so an order taken from the
    // cats or from the ids would fail here.
    EXPECT_TRUE(box->boxUIs[0]->HasID(2)) << "badges in the order of the accepted kinds";
    EXPECT_EQ(board->_gridSizeX, 4);
    EXPECT_EQ(board->GetCats().size(), 2u);
}

TEST_F(LevelSceneBuilderTest, TheCameraSeesTheWholeBoard) {
    for (auto [columns, rows] : {std::pair{4, 5}, std::pair{8, 11}}) {
        // Each size gets its own runtime, so the camera and cells looked up below belong to the
        // board just loaded.
        MakeRuntime();
        std::string cells;
        for (int r = 0; r < rows; ++r)
            cells += std::string(r ? ", " : "") + "\"" + std::string(static_cast<std::size_t>(columns), '.') +
                     "\"";
        Load(
            R"({"version": 1, "board": {"columns": )" + std::to_string(columns) + R"(, "rows": )" +
            std::to_string(rows) + R"(}, "cells": [)" + cells +
            R"(], "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[1, 1]], "accepts": [{"id": 1, "count": 1}]}]})");
        auto* cam = engine::Camera::main(*rt);
        ASSERT_NE(cam, nullptr);
        // The four corner cells stand for the whole board: it is a flat rectangle, so when its
        // corners are in front of the camera and inside the screen, the cell centres between them
        // are too. Only centres are checked, not the outer edges of the cells.
        for (auto* cell :
             {Cell(0, 0), Cell(columns - 1, 0), Cell(0, rows - 1), Cell(columns - 1, rows - 1)}) {
            const engine::Vec3 s = cam->WorldToScreenPoint(cell->transform()->position());
            EXPECT_GT(s.x, 0);
            EXPECT_LT(s.x, cam->pixelWidth());
            EXPECT_GT(s.y, 0);
            EXPECT_LT(s.y, cam->pixelHeight());
            // A point behind the camera can still project to x and y inside the screen, so depth
            // needs its own check.
            EXPECT_GT(s.z, 0) << "in front of the camera";
        }
    }
}

TEST_F(LevelSceneBuilderTest, ABrokenLevelFileIsReportedAndTheSceneStays) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    // The cat's column 5 lies outside the two columns; the box and its accepted kind fit the
    // board, which leaves cats[0] as the entry to be named.
    std::ofstream(dir.path() / "levels" / "bad.json") << R"({"version": 1, "board": {"columns": 2, "rows": 1},
      "cells": [".."], "cats": [{"id": 1, "at": [5, 0]}], "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}]})";
    content::GameSetupOptions options;
    options.assetsDir = dir.path();
    content::InstallGame(*rt, options);
    // A scene must already be active, and the level number set, so that the checks at the end can
    // tell whether the failed load touched either.
    EmptyScene("Before");
    game::AppManager::SetLevel(5);
    std::string reported;
    // The return value says only that the load failed. The reason arrives through this event, so
    // the handler is subscribed before the load.
    rt->scenes().sceneLoadFailed.Subscribe(
        [&](const std::string&, const std::string& why) { reported = why; });
    EXPECT_FALSE(rt->scenes().LoadSceneNow("levels/bad.json"));
    EXPECT_NE(reported.find("bad.json"), std::string::npos) << reported;
    EXPECT_NE(reported.find("cats[0]"), std::string::npos) << reported;
    EXPECT_EQ(rt->scenes().GetActiveScene()->name(), "Before");
    EXPECT_EQ(game::AppManager::Level(), 5);
}

}  // namespace
