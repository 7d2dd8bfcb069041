// Start-up: the persistent systems come up and the stored level's scene loads.
#include "content/game_setup.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "content/level_list.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/level_controller.hpp"
#include "support/runtime_fixture.hpp"

namespace {

// Starts the whole game on a temporary assets folder and checks which level scene comes up, what
// is logged and that the stored progress survives. WriteList lays out the level list with two
// small playable levels beside it, and Options points StartGame at that folder. The stored level
// has to be set before StartGame, which picks the scene from it, and frames are run before the
// results are read.
class GameSetupTest : public testing_support::RuntimeTest {
protected:
    void WriteList(const std::string& text) {
        std::filesystem::create_directories(dir.path() / "levels");
        std::ofstream(dir.path() / "levels" / "levels.json") << text;
        // Both levels are written whatever the list says, so a test with a broken list still has
        // files to fall back on. In file-name order one comes before two, the same order as in the
        // valid list.
        for (const char* name : {"one", "two"}) {
            std::ofstream(dir.path() / "levels" / (std::string(name) + ".json"))
                << R"({"version": 1, "board": {"columns": 2, "rows": 1}, "cells": [".."], "cats": [{"id": 1, "at": [0, 0]}],
                      "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}]})";
        }
    }
    content::GameSetupOptions Options() const {
        content::GameSetupOptions o;
        o.assetsDir = dir.path();
        return o;
    }
    // A reference, so it stays on the same folder when a test makes a new runtime.
    const testing_support::TempDir& dir = NewFolder();
};

TEST_F(GameSetupTest, StartUpLoadsTheStoredLevelAndKeepsTheSystems) {
    WriteList(R"({"version": 1, "loopedLevelStartIndex": 0, "levels": [
        {"scene": "levels/one.json"}, {"scene": "levels/two.json"}]})");
    // Levels count from 1, so 2 stands for the second entry, two.json.
    game::AppManager::SetLevel(2);
    auto options = Options();
    // Set so that the analytics file lands where the test can look for it.
    options.dataDir = dir.path() / "data";
    ASSERT_TRUE(content::StartGame(*rt, options));
    Frames(1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "analytics.jsonl"))
        << "the level start was reported";
    ASSERT_NE(game::LevelController::instance(), nullptr);
    EXPECT_EQ(rt->scenes().GetActiveScene()->path(), "levels/two.json");
    EXPECT_NE(rt->FindObjectOfType<game::AppManager>(), nullptr);
    EXPECT_EQ(game::AppManager::PlayCount(), 1);
}

// A broken list, or one that lists nothing, is told with its fault, and the game plays the level files
// beside it in file-name order, from the stored level on; progress is kept as it was.
TEST_F(GameSetupTest, ABrokenListIsReportedAndTheLevelFilesBesideItPlay) {
    const std::string listFile = (dir.path() / "levels" / "levels.json").string();
    struct Case {
        const char* list;  // nullptr: no list file at all
        std::string fault;
    };
    // The second text is 26 characters long and stops after the open bracket, hence column 26. The
    // last two rows expect the list's full path in the message.
    const Case cases[] = {
        {R"({"version": 1, "levels": [ {"scene": 3} ]})", "levels[0].scene: must be a string, found 3"},
        {R"({"version": 1, "levels": [)", "line 1, column 26: not valid JSON"},
        {R"({"version": 1, "levels": []})", listFile + ": levels: the list is empty"},
        {nullptr, listFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "no list");
        // Each case starts the game again on a runtime of its own.
        MakeRuntime();
        // With no list wanted, this still writes the two level files; the empty list file is
        // removed right after.
        WriteList(c.list ? c.list : "");
        if (!c.list)
            std::filesystem::remove(listFile);
        game::AppManager::SetLevel(2);
        ASSERT_TRUE(content::StartGame(*rt, Options()));
        Frames(2);
        EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "Level list: "));
        EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, c.fault));
        // The count is 2 even while levels.json is in the same folder, so the list file is not
        // taken for a level.
        EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "Playing the 2 level files in " +
                                                                  (dir.path() / "levels").string() +
                                                                  " in file-name order instead."));
        EXPECT_EQ(rt->scenes().GetActiveScene()->path(), "levels/two.json") << "the stored level plays";
        EXPECT_EQ(game::AppManager::Level(), 2) << "progress is untouched";
    }
}

TEST_F(GameSetupTest, ABrokenListWithNoLevelFilesBesideItLoadsNothingAndKeepsProgress) {
    WriteList(R"({"version": 1, "levels": [ {"scene": 3} ]})");
    // Leaves the broken list alone in the folder, so there is nothing to fall back on.
    for (const char* name : {"one", "two"})
        std::filesystem::remove(dir.path() / "levels" / (std::string(name) + ".json"));
    game::AppManager::SetLevel(2);
    // Start-up still reports success when no level can be loaded; the faults show only in the log.
    ASSERT_TRUE(content::StartGame(*rt, Options()));
    Frames(2);
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "levels[0].scene: must be a string, found 3"));
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "the level list is empty"));
    EXPECT_EQ(game::AppManager::Level(), 2) << "progress is untouched";
}

}  // namespace
