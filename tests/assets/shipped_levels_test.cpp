// The shipped level set: every level in the list loads and the solver proves it can be finished without
// a shuffle, and the list loops the way the level controller plays it.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/level_file.hpp"
#include "content/level_list.hpp"
#include "game/flow/level_controller.hpp"
#include "solver/solver.hpp"

namespace {

namespace fs = std::filesystem;

content::LevelList ShippedList() {
    content::LevelList list;
    std::string error;
    EXPECT_TRUE(
        content::LoadLevelList(fs::path(CATNAP_TEST_ASSETS_DIR) / "levels" / "levels.json", list, error))
        << error;
    return list;
}

TEST(ShippedLevelsTest, EveryListedLevelLoadsAndIsSolvable) {
    const content::LevelList list = ShippedList();
    ASSERT_GE(list.levels.size(), 40u);
    for (std::size_t i = 0; i < list.levels.size(); ++i) {
        const auto& entry = list.levels[i];
        SCOPED_TRACE(entry.scene);
        EXPECT_EQ(entry.localLevelIndex, static_cast<int>(i) + 1);
        const auto loaded = content::LoadLevelFile((fs::path(CATNAP_TEST_ASSETS_DIR) / entry.scene).string());
        ASSERT_TRUE(loaded.ok()) << loaded.DescribeErrors();
        const content::LevelData& level = *loaded.level;
        EXPECT_EQ(level.tutorial, i == 0) << "only the first level is the tutorial";
        EXPECT_LE(level.columns, level.rows) << "boards fit a phone held upright";
        const solver::SolveResult result = solver::Solve(level);
        ASSERT_EQ(result.verdict, solver::Verdict::Solvable);
        EXPECT_TRUE(solver::IsSolution(level, result.solution));
    }
}

TEST(ShippedLevelsTest, TutorialHasOneBoxAndCatsOfOneKind) {
    const content::LevelList list = ShippedList();
    ASSERT_FALSE(list.levels.empty());
    const auto loaded =
        content::LoadLevelFile((fs::path(CATNAP_TEST_ASSETS_DIR) / list.levels[0].scene).string());
    ASSERT_TRUE(loaded.ok()) << loaded.DescribeErrors();
    ASSERT_EQ(loaded.level->boxes.size(), 1u);
    EXPECT_GE(loaded.level->cats.size(), 2u);
    EXPECT_LE(loaded.level->cats.size(), 3u);
    for (const auto& cat : loaded.level->cats)
        EXPECT_EQ(cat.id, loaded.level->cats[0].id);
}

TEST(ShippedLevelsTest, ListLoopsFromTheNinthLevelAfterTheLast) {
    const content::LevelList list = ShippedList();
    const int n = static_cast<int>(list.levels.size());
    ASSERT_EQ(list.loopedLevelStartIndex, 8);
    for (int level = 1; level <= n; ++level)
        EXPECT_EQ(game::LevelController::PickIndex(level, n, 8), level - 1);
    EXPECT_EQ(game::LevelController::PickIndex(n + 1, n, 8), 8);
    EXPECT_EQ(game::LevelController::PickIndex(n + 2, n, 8), 9);
    EXPECT_EQ(game::LevelController::PickIndex(2 * n - 8, n, 8), n - 1);
    EXPECT_EQ(game::LevelController::PickIndex(2 * n - 7, n, 8), 8);  // one full cycle of n - 8 later
}

}  // namespace
