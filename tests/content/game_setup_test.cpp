// Start-up: the persistent systems come up and the stored level's scene loads; the level list file.
#include "content/game_setup.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "content/level_list.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/level_controller.hpp"
#include "support/runtime_fixture.hpp"

namespace {

class GameSetupTest : public testing_support::RuntimeTest {
protected:
    void WriteList(const std::string& text) {
        std::filesystem::create_directories(dir.path() / "levels");
        std::ofstream(dir.path() / "levels" / "levels.json") << text;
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
    testing_support::TempDir dir;
};

TEST_F(GameSetupTest, StartUpLoadsTheStoredLevelAndKeepsTheSystems) {
    WriteList(R"({"version": 1, "loopedLevelStartIndex": 0, "levels": [
        {"scene": "levels/one.json"}, {"scene": "levels/two.json"}]})");
    game::AppManager::SetLevel(2);
    auto options = Options();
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

TEST_F(GameSetupTest, ABrokenListIsReportedAndTheGameKeepsRunning) {
    WriteList(R"({"version": 1, "levels": [ {"scene": 3} ]})");
    ASSERT_TRUE(content::StartGame(*rt, Options()));
    Frames(2);
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "levels[0].scene: must be a string, found 3"));
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "the level list is empty"));
    EXPECT_EQ(game::AppManager::Level(), 1) << "progress is untouched";
}

TEST(LevelListTest, RoundTripAndErrorsNameThePlace) {
    content::LevelList list;
    list.loopedLevelStartIndex = 8;
    list.levels.emplace_back("levels/level_001.json");
    list.levels.back().generatedName = "N. 1 || level_001";
    list.levels.back().localLevelIndex = 1;
    content::LevelList back;
    std::string error;
    ASSERT_TRUE(content::ParseLevelList(content::LevelListToJson(list), "levels.json", back, error)) << error;
    ASSERT_EQ(back.levels.size(), 1u);
    EXPECT_EQ(back.levels[0].scene, "levels/level_001.json");
    EXPECT_EQ(back.levels[0].generatedName, "N. 1 || level_001");
    EXPECT_EQ(back.loopedLevelStartIndex, 8);

    const std::pair<const char*, const char*> broken[] = {
        {R"({"version": 1, "levels": [], "extra": 1})", "levels.json: extra: unknown field"},
        {R"({"version": 2, "levels": []})", "levels.json: version: unsupported version 2"},
        {R"({"version": 1, "levels": [{"scene": "a.json", "nmae": "x"}]})",
         "levels.json: levels[0].nmae: unknown field"},
        {R"({"version": 1, "levels": [{}]})", "levels.json: levels[0]: missing field \"scene\""},
        {R"({"version": 1, "levels": [)", "levels.json: line 1, column 26: not valid JSON"},
    };
    for (const auto& [text, message] : broken) {
        EXPECT_FALSE(content::ParseLevelList(text, "levels.json", back, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace
