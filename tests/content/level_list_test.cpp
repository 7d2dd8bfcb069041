// The level list file: a round trip keeps every entry, and each fault names its place.
#include "content/level_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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

}  // namespace
