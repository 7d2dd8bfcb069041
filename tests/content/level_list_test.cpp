// The level list file: a round trip keeps every entry, and each fault names its place. The list of a
// folder's level files, which the game plays when the list is broken, is the shipped list.
#include "content/level_list.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "support/temp_dir.hpp"

namespace {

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
        {R"({"version": 1, "levels": [{"scene": "Startup"}]})",
         "levels.json: levels[0].scene: must name a level file (a .json file), found \"Startup\""},
        {R"({"version": 1, "levels": [{"scene": "a.json"}, {"scene": "levels/"}]})",
         "levels.json: levels[1].scene: must name a level file"},
    };
    for (const auto& [text, message] : broken) {
        EXPECT_FALSE(content::ParseLevelList(text, "levels.json", back, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// What the game falls back on must give every stored level number the level the list gives it, or a
// broken list would move the player to another level.
TEST(LevelListTest, TheListOfTheShippedFolderIsTheShippedList) {
    const std::filesystem::path assets = CATNAP_TEST_ASSETS_DIR;
    content::LevelList shipped;
    std::string error;
    ASSERT_TRUE(content::LoadLevelList(assets / "levels" / "levels.json", shipped, error)) << error;
    const content::LevelList folder = content::LevelListOfFolder(assets, "levels");
    EXPECT_EQ(folder.loopedLevelStartIndex, shipped.loopedLevelStartIndex);
    ASSERT_EQ(folder.levels.size(), shipped.levels.size());
    for (std::size_t i = 0; i < shipped.levels.size(); ++i) {
        EXPECT_EQ(folder.levels[i].scene, shipped.levels[i].scene) << "entry " << i;
        EXPECT_EQ(folder.levels[i].generatedName, shipped.levels[i].generatedName) << "entry " << i;
    }
}

TEST(LevelListTest, AFolderListsItsLevelFilesInCountingOrder) {
    testing_support::TempDir dir;
    const std::filesystem::path levels = dir.path() / "levels";
    std::filesystem::create_directories(levels / "folder.json");  // not a file: left out
    for (const char* name : {"level_10.json", "level_9.json", "levels.json", "notes.txt", "level_09b.json"})
        std::ofstream(levels / name) << "{}";
    const content::LevelList list = content::LevelListOfFolder(dir.path(), "levels");
    std::vector<std::string> scenes;
    for (const auto& level : list.levels)
        scenes.push_back(level.scene);
    EXPECT_EQ(scenes, (std::vector<std::string>{"levels/level_9.json", "levels/level_09b.json",
                                                "levels/level_10.json"}));
    EXPECT_EQ(list.loopedLevelStartIndex, 0) << "8 lies outside three levels";
    EXPECT_TRUE(content::LevelListOfFolder(dir.path(), "missing").levels.empty());
}

}  // namespace
