// Level progression: list index with looping, play count, developer keys, labelling and Shuffle.
#include "game/flow/level_controller.hpp"

#include <gtest/gtest.h>

#include <set>

#include "game/flow/app_manager.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using game::AppManager;
using game::LevelConfig;
using game::LevelController;

// Pins the mapping from a player's level number, counted from 1, to a list index counted from 0.
// Levels up to the list's length map to level - 1; later ones cycle through the entries from
// loopStart to the end.
TEST(LevelIndexTest, ListPlaysInOrderThenLoopsOverItsTail) {
    struct Case {
        int level, count, loopStart;
        std::optional<int> index;
    };
    // With 20 entries looping from 8, the tail is 12 long: level 33 gives 8 + (33 - 1 - 20) % 12 =
    // 8, and the largest int gives 18 without overflowing. An empty result is expected below level
    // 1, for an empty list, and past the list's end when loopStart is negative or leaves no tail.
    const Case cases[] = {
        {1, 20, 8, 0},   {20, 20, 8, 19}, {21, 20, 8, 8},  {22, 20, 8, 9}, {32, 20, 8, 19},
        {33, 20, 8, 8},  {10, 9, 8, 8},   {1000, 9, 8, 8}, {5, 3, 0, 1},   {0, 20, 8, {}},
        {-3, 20, 8, {}}, {1, 0, 8, {}},   {9, 8, 8, {}},   {9, 8, -1, {}}, {2147483647, 20, 8, 18},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelController::PickIndex(c.level, c.count, c.loopStart), c.index)
            << "level " << c.level << " of " << c.count << " looping from " << c.loopStart;
    }
}

class LevelControllerTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        rt->scenes().SetPathResolver([this](const std::string& path) -> std::optional<engine::SceneBuilder> {
            // Read at build time, as the game reads a level's file on every load.
            return engine::SceneBuilder([this, path](engine::Scene&, std::string& error) {
                // The set is consulted on each build, so a test can break a level after SetUp,
                // even one that has loaded before.
                const bool ok = !broken.contains(path);
                error = ok ? "" : "the file is broken";
                return ok;
            });
        });
        // The controller is created when this scene is built, not here, so the pointer stays null
        // until Boot. Entry i - 1 holds level_i.
        rt->scenes().Register("Startup", "Startup", [this](engine::Scene& s, std::string&) {
            controller = s.CreateObject("LevelController")->AddComponent<LevelController>();
            for (int i = 1; i <= 20; ++i)
                controller->levelConfigs.emplace_back("levels/level_" + std::to_string(i) + ".json");
            return true;
        });
    }
    // The frame after the load lets the controller start the stored level, so a test sets that
    // level or the broken files before calling this.
    void Boot() {
        ASSERT_TRUE(rt->scenes().LoadSceneNow("Startup"));
        Frames(1);
    }
    std::string ActivePath() const { return rt->scenes().GetActiveScene()->path(); }

    LevelController* controller = nullptr;
    std::set<std::string> broken;  ///< level files whose scene cannot be built
};

TEST_F(LevelControllerTest, StartsTheStoredLevelAndCountsEveryLoad) {
    AppManager::SetLevel(21);
    Boot();
    EXPECT_EQ(LevelController::instance(), controller);
    EXPECT_EQ(rt->time().targetFrameRate(), 60);
    // Level 21 is the first past the end: 8 + (21 - 1 - 20) % 12 = index 8, which holds level_9.
    // The level number itself stays 21.
    EXPECT_EQ(ActivePath(), "levels/level_9.json") << "level 21 of 20 plays the ninth entry";
    EXPECT_EQ(controller->Level(), 21);
    EXPECT_EQ(AppManager::PlayCount(), 1);
    controller->PlayCurrentLevel();
    Frames(1);
    EXPECT_EQ(AppManager::PlayCount(), 2) << "a reload counts too";
    EXPECT_EQ(rt->FindObjectsOfType<LevelController>().size(), 1u) << "it survives the loads";
}

TEST_F(LevelControllerTest, ArrowKeysStepThroughLevels) {
    Boot();
    rt->input().QueueKeyPress(engine::Key::Right);
    Frames(1);
    EXPECT_EQ(AppManager::Level(), 2);
    EXPECT_EQ(ActivePath(), "levels/level_2.json");
    rt->input().QueueKeyPress(engine::Key::Left);
    Frames(1);
    EXPECT_EQ(AppManager::Level(), 1);
    EXPECT_EQ(ActivePath(), "levels/level_1.json");
    // The active path would look the same after a reload of level 1, so the play count is what
    // reveals one.
    const int plays = AppManager::PlayCount();
    rt->input().QueueKeyPress(engine::Key::Left);
    Frames(1);
    EXPECT_EQ(AppManager::Level(), 1) << "nothing before the first level";
    EXPECT_EQ(AppManager::PlayCount(), plays) << "and nothing reloaded";
}

TEST_F(LevelControllerTest, LevelsTheListCannotPlayLoadSomethingSafe) {
    AppManager::SetLevel(0);  // a number no key stores, written by hand
    Boot();
    EXPECT_EQ(AppManager::Level(), 0) << "the stored number is left as written";
    EXPECT_EQ(ActivePath(), "levels/level_1.json");
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "Level 0 is below the first level"));

    controller->levelConfigs.clear();
    // Drops the messages of the first half, so the error found below must come from the empty
    // list.
    logs->Clear();
    controller->PlayCurrentLevel();
    Frames(1);
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "the level list is empty"));
    EXPECT_EQ(ActivePath(), "levels/level_1.json") << "nothing else is loaded";
}

TEST_F(LevelControllerTest, CompletionAdvancesWithoutLoadingAndFailReloads) {
    Boot();
    controller->LevelCompleted();
    Frames(1);
    EXPECT_EQ(AppManager::Level(), 2);
    EXPECT_EQ(ActivePath(), "levels/level_1.json");
    controller->OnLevelFail();
    Frames(1);
    EXPECT_EQ(logs->Count(engine::LogLevel::Info, "Level Fail..."), 1);
    // A fail reloads the stored level, which completion has already moved to 2, not the board that
    // was on screen.
    EXPECT_EQ(ActivePath(), "levels/level_2.json");
}

TEST_F(LevelControllerTest, ALevelThatCannotBeLoadedIsPassedOverForTheNext) {
    broken = {"levels/level_2.json", "levels/level_3.json"};
    Boot();
    controller->PlayNext();
    // One frame for each attempt: levels 2 and 3 fail, level 4 loads.
    Frames(3);
    EXPECT_EQ(ActivePath(), "levels/level_4.json");
    EXPECT_EQ(AppManager::Level(), 4) << "the player goes on from there next time too";
    EXPECT_TRUE(
        logs->Contains(engine::LogLevel::Warning, "Level 2 could not be loaded; going on with level 3."));
    EXPECT_TRUE(
        logs->Contains(engine::LogLevel::Warning, "Level 3 could not be loaded; going on with level 4."));

    // With nothing left to load, it stops after one pass over the list, the last board stays, and the
    // player's level is put back where the pass began, so a later start does not move it on again.
    for (int i = 1; i <= 20; ++i)
        broken.insert("levels/level_" + std::to_string(i) + ".json");
    logs->Clear();
    controller->PlayCurrentLevel();
    // More frames than the 20 attempts need, so a pass that failed to stop would show up as extra
    // skips.
    Frames(25);
    EXPECT_EQ(ActivePath(), "levels/level_4.json");
    int skips = 0;
    for (const auto& line : logs->lines())
        skips += line.text.find("could not be loaded; going on") != std::string::npos;
    // The pass tries 20 levels, 4 to 23, and each failure but the last names a next level: 19
    // lines.
    EXPECT_EQ(skips, 19);
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error,
                               "None of the 20 levels in a row from level 4 to level 23 could be loaded; "
                               "level 4 stays the player's level."));
    EXPECT_EQ(AppManager::Level(), 4);

    logs->Clear();
    controller->PlayCurrentLevel();
    Frames(25);
    EXPECT_EQ(AppManager::Level(), 4) << "a second pass ends where the first did";
    // The same range again shows that the second pass began at the restored level 4, not at 23
    // where the first gave up.
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "from level 4 to level 23"));
}

// The label's number is the entry's position plus one plus the offset, whatever number the file
// name carries: the third entry gives 3, and the first with offset 10 gives 11. Folders and
// extension are dropped, and a second call replaces the earlier labels.
TEST(LevelListLabellingTest, LabelsEntriesWithPositionAndFileName) {
    std::vector<LevelConfig> list{LevelConfig("levels/a/Level_1.json"), LevelConfig("Level_5"),
                                  LevelConfig("x/Level_12.unity")};
    LevelController::ValidateConfigs(list, 0);
    EXPECT_EQ(list[2].generatedName, "N. 3 || Level_12");
    EXPECT_EQ(list[2].localLevelIndex, 3);
    EXPECT_EQ(list[1].generatedName, "N. 2 || Level_5");
    LevelController::ValidateConfigs(list, 10);
    EXPECT_EQ(list[0].generatedName, "N. 11 || Level_1");
}

TEST(LevelShuffleTest, SameSeedSameOrderInputUntouched) {
    const std::vector<int> input{1, 2, 3, 4, 5, 6, 7, 8};
    const auto a = LevelController::Shuffle(input, 42);
    const auto b = LevelController::Shuffle(input, 42);
    EXPECT_EQ(a, b);
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The input is ascending, so sorting the result must give it back exactly; this proves that no
    // element was lost or doubled.
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, input);
    // Holds for these two seeds; different seeds may in general produce the same order.
    EXPECT_NE(LevelController::Shuffle(input, 42), LevelController::Shuffle(input, 43));
}

}  // namespace
