// The shipped level set: every level in the list loads and the solver proves it can be finished without
// a shuffle, and the list loops the way the level controller plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "content/level_file.hpp"
#include "content/level_list.hpp"
#include "game/flow/level_controller.hpp"
#include "levels/level_curve.hpp"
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
    ASSERT_GE(list.levels.size(), 200u);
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

// The curve over the whole list: rising per block of 10, a breather at least every 10 levels, no two
// hard levels in a row early, and every new element first met on an easy level with its intro card.
TEST(ShippedLevelsTest, CurveKeepsItsShapeAndNewThingsComeOneAtATime) {
    const content::LevelList list = ShippedList();
    std::vector<levels::LevelFigures> figures;
    std::vector<content::LevelData> loadedLevels;
    for (const auto& entry : list.levels) {
        const auto loaded = content::LoadLevelFile((fs::path(CATNAP_TEST_ASSETS_DIR) / entry.scene).string());
        ASSERT_TRUE(loaded.ok()) << loaded.DescribeErrors();
        // Fewer random plays than the tool's table keeps the suite quick; the shape must hold anyway.
        figures.push_back(levels::MeasureLevel(*loaded.level, entry.scene, 100));
        loadedLevels.push_back(*loaded.level);
    }
    for (const std::string& fault : levels::CheckCurveShape(figures))
        ADD_FAILURE() << fault;

    // Elements a player can see on the board, each with the card that introduces it.
    struct Element {
        const char* intro;
        std::function<bool(const content::LevelData&)> present;
    };
    auto kinds = [](const content::LevelData& l) {
        std::set<int> ids;
        for (const auto& c : l.cats)
            ids.insert(c.id);
        return static_cast<int>(ids.size());
    };
    const Element elements[] = {
        {"twoCellBox",
         [](const content::LevelData& l) {
             return std::any_of(l.boxes.begin(), l.boxes.end(),
                                [](const auto& b) { return !b.big && b.cells.size() == 2; });
         }},
        {"bigBox",
         [](const content::LevelData& l) {
             return std::any_of(l.boxes.begin(), l.boxes.end(), [](const auto& b) { return b.big; });
         }},
        // Boxes otherwise sit at the back of the board or on its sides, where the cats walk to them; one
        // in the way stands off the side edges and short of the back quarter. Early boards have the odd
        // one by chance: the element is a board with at least half of its boxes so.
        {"boxInTheWay",
         [](const content::LevelData& l) {
             const auto inTheWay = std::count_if(l.boxes.begin(), l.boxes.end(), [&](const auto& b) {
                 bool edge = false;
                 int back = 0;
                 for (const content::CellRef& cell : b.cells) {
                     edge = edge || cell.column == 0 || cell.column == l.columns - 1;
                     back = std::max(back, cell.row);
                 }
                 return !edge && 4 * back <= 3 * (l.rows - 1);
             });
             return !l.boxes.empty() && 2 * inTheWay >= static_cast<std::ptrdiff_t>(l.boxes.size());
         }},
        {"rocks",
         [](const content::LevelData& l) {
             for (int r = 0; r < l.rows; ++r) {
                 for (int c = 0; c < l.columns; ++c) {
                     if (l.blocked[r][c])
                         return true;
                 }
             }
             return false;
         }},
        {"mixedBox",
         [](const content::LevelData& l) {
             return std::any_of(l.boxes.begin(), l.boxes.end(),
                                [](const auto& b) { return b.accepts.size() > 1; });
         }},
        {"kind4", [&](const content::LevelData& l) { return kinds(l) >= 4; }},
        {"kind5", [&](const content::LevelData& l) { return kinds(l) >= 5; }},
        {"kind6", [&](const content::LevelData& l) { return kinds(l) >= 6; }},
    };
    for (const Element& e : elements) {
        SCOPED_TRACE(e.intro);
        std::size_t first = 0;
        while (first < loadedLevels.size() && !e.present(loadedLevels[first]))
            ++first;
        ASSERT_LT(first, loadedLevels.size()) << "the element never appears";
        EXPECT_EQ(loadedLevels[first].intro, e.intro) << "level " << first + 1 << " shows it first";
        EXPECT_FALSE(figures[first].Hard()) << "level " << first + 1;
        EXPECT_EQ(figures[first].deadFirstMoves, 0) << "an intro level has no trap: level " << first + 1;
    }
}

}  // namespace
