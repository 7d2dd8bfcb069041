// The level generator: valid, solvable, reproducible levels that fit a phone held upright.
#include "solver/level_generator.hpp"

#include <gtest/gtest.h>

#include "content/level_file.hpp"

namespace {

using solver::DifficultyPreset;

TEST(LevelGeneratorTest, LevelsAreValidSolvableAndShapedForThePhone) {
    const DifficultyPreset presets[] = {DifficultyPreset::Easy, DifficultyPreset::Medium,
                                        DifficultyPreset::Hard};
    const std::pair<int, int> sizes[] = {{4, 5}, {6, 8}, {8, 10}, {5, 11}};
    for (const auto preset : presets) {
        for (const auto& [columns, rows] : sizes) {
            for (std::uint64_t seed = 1; seed <= 3; ++seed) {
                // A small budget keeps the misses cheap and has searches cut short by it on the way.
                auto settings = solver::PresetSettings(preset, columns, rows);
                settings.stateBudget = 40'000;
                const auto g = solver::GenerateLevel(seed, settings);
                ASSERT_TRUE(g.ok()) << g.error << " " << columns << "x" << rows;
                const auto reread = content::ParseLevel(content::LevelToJson(g.level), "generated");
                ASSERT_TRUE(reread.ok()) << reread.DescribeErrors();
                EXPECT_EQ(g.level.columns, columns);
                EXPECT_EQ(g.level.rows, rows);
                const auto solved = solver::Solve(g.level);
                ASSERT_EQ(solved.verdict, solver::Verdict::Solvable);
                EXPECT_TRUE(solver::IsSolution(g.level, g.solve.solution));
                for (const auto& box : g.level.boxes) {
                    ASSERT_GE(box.cells.size(), 1u);
                    ASSERT_LE(box.cells.size(), 4u);
                }
            }
        }
    }
}

TEST(LevelGeneratorTest, SameSeedSameLevelOtherSeedOtherLevel) {
    const auto settings = solver::PresetSettings(DifficultyPreset::Medium, 6, 8);
    const auto a = solver::GenerateLevel(42, settings);
    const auto b = solver::GenerateLevel(42, settings);
    const auto c = solver::GenerateLevel(43, settings);
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    EXPECT_EQ(content::LevelToJson(a.level), content::LevelToJson(b.level));
    EXPECT_NE(content::LevelToJson(a.level), content::LevelToJson(c.level));
}

TEST(LevelGeneratorTest, BoxesSitNearerTheTopThanTheCats) {
    double boxRows = 0, catRows = 0;
    int boxCells = 0, cats = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const auto g = solver::GenerateLevel(seed, solver::PresetSettings(DifficultyPreset::Easy, 6, 9));
        ASSERT_TRUE(g.ok());
        for (const auto& box : g.level.boxes) {
            for (const auto& cell : box.cells)
                boxRows += cell.row, ++boxCells;
        }
        for (const auto& cat : g.level.cats)
            catRows += cat.at.row, ++cats;
    }
    EXPECT_GT(boxRows / boxCells, catRows / cats + 2.0);
}

TEST(LevelGeneratorTest, RefusesSettingsThatCannotWork) {
    struct Case {
        int columns, rows, boxes, kinds;
        const char* fragment;
    };
    const Case cases[] = {
        {9, 11, 4, 2, "columns must be 4 to 8"},
        {4, 12, 4, 2, "rows must be 5 to 11"},
        {8, 7, 4, 2, "does not fit a phone"},
        {4, 5, 2, 3, "3 cat IDs need at least 3 boxes"},
        {8, 11, 12, 11, "at most 10 cat IDs look different, not 11"},
        {8, 11, 2147483647, 1, "do not fit"},  // counted without overflow
        {4, 5, 12, 2, "do not fit"},
    };
    for (const Case& c : cases) {
        auto s = solver::PresetSettings(DifficultyPreset::Easy, c.columns, c.rows);
        s.boxes = c.boxes;
        s.kinds = c.kinds;
        const auto g = solver::GenerateLevel(1, s);
        EXPECT_FALSE(g.ok());
        EXPECT_NE(g.error.find(c.fragment), std::string::npos) << g.error;
    }
    auto empty = solver::PresetSettings(DifficultyPreset::Easy, 6, 8);
    empty.target.minMeanClasses = 5;
    empty.target.maxMeanClasses = 1;
    const auto g = solver::GenerateLevel(1, empty);
    EXPECT_FALSE(g.ok());
    EXPECT_EQ(g.error, "the target's mean classes have a minimum above their maximum");
}

TEST(LevelGeneratorTest, HardLevelsKeepMoreCatsWaitingThanEasyOnes) {
    int easyDead = 0, hardDead = 0, easyBoxedIn = 0, hardBoxedIn = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        const auto e = solver::GenerateLevel(seed, solver::PresetSettings(DifficultyPreset::Easy, 7, 10));
        const auto h = solver::GenerateLevel(seed, solver::PresetSettings(DifficultyPreset::Hard, 7, 10));
        ASSERT_TRUE(e.ok() && h.ok());
        easyDead += e.solve.figures.deadFirstMoves;
        hardDead += h.solve.figures.deadFirstMoves;
        easyBoxedIn += e.solve.figures.boxedInCats;
        hardBoxedIn += h.solve.figures.boxedInCats;
    }
    EXPECT_EQ(easyDead, 0);
    EXPECT_GE(hardDead, easyDead);
    EXPECT_GT(hardBoxedIn, 2 * easyBoxedIn);
}

// Most layouts of the larger boards missed their target (no trap for medium and hard, too many cats
// boxed in for easy) in the 60 attempts the generator once had, and a medium board over 60 cells with
// the first presets almost never had a trap. With the presets' second values and a thousand cheap
// attempts under a budget of states the generator meets the target where that did not. The level is
// proven again, every first move analysed, by a search of its own.
TEST(LevelGeneratorTest, MoreAttemptsAndCrowdedBoardsMeetTargetsThatSixtyMissed) {
    struct Case {
        DifficultyPreset preset;
        int columns, rows;
        std::uint64_t seed;
    };
    const Case cases[] = {
        {DifficultyPreset::Medium, 6, 9, 1000},  {DifficultyPreset::Hard, 6, 9, 1000},
        {DifficultyPreset::Hard, 5, 7, 1001},    {DifficultyPreset::Easy, 8, 11, 1000},
        {DifficultyPreset::Medium, 7, 10, 1000}, {DifficultyPreset::Medium, 8, 11, 1005},
    };
    for (const Case& c : cases) {
        auto settings = solver::PresetSettings(c.preset, c.columns, c.rows);
        auto sixty = solver::PresetSettings(c.preset, c.columns, c.rows, solver::PresetRevision::First);
        sixty.attempts = 60;
        sixty.stateBudget = 0;
        const auto before = solver::GenerateLevel(c.seed, sixty);
        ASSERT_TRUE(before.ok()) << before.error;
        EXPECT_FALSE(before.metTarget) << c.columns << "x" << c.rows << " seed " << c.seed;

        const auto now = solver::GenerateLevel(c.seed, settings);
        ASSERT_TRUE(now.ok()) << now.error;
        EXPECT_TRUE(now.metTarget) << c.columns << "x" << c.rows << " seed " << c.seed;
        EXPECT_LE(now.statesSearched, settings.stateBudget) << "no search goes past the budget";
        const auto proof = solver::Solve(now.level);
        ASSERT_EQ(proof.verdict, solver::Verdict::Solvable);
        EXPECT_TRUE(solver::IsSolution(now.level, now.solve.solution));
        EXPECT_EQ(proof.figures.deadFirstMoves, now.solve.figures.deadFirstMoves);
        EXPECT_TRUE(settings.target.Contains(proof.figures));
    }
}

// On the boards over 60 cells the presets' third values (six cat IDs, each attempt's searches bounded)
// meet the medium and hard targets on seeds where the second values spent the whole budget of states
// without a trap. The level is proven again by a search of its own, every first move analysed, and
// its figures are those the generator reported.
TEST(LevelGeneratorTest, ThirdPresetsMeetTargetsTheSecondMissed) {
    struct Case {
        DifficultyPreset preset;
        std::uint64_t seed;
    };
    const Case cases[] = {{DifficultyPreset::Medium, 1000},
                          {DifficultyPreset::Medium, 1007},
                          {DifficultyPreset::Hard, 1001},
                          {DifficultyPreset::Hard, 1005}};
    for (const Case& c : cases) {
        const auto settings = solver::PresetSettings(c.preset, 8, 11, solver::PresetRevision::Third);
        const auto second = solver::PresetSettings(c.preset, 8, 11, solver::PresetRevision::Second);
        EXPECT_GT(settings.kinds, second.kinds);
        const auto missed = solver::GenerateLevel(c.seed, second);
        ASSERT_TRUE(missed.ok()) << missed.error;
        EXPECT_FALSE(missed.metTarget) << "the second values met the target on seed " << c.seed;
        EXPECT_GE(missed.statesSearched, second.stateBudget) << "the whole budget spent, seed " << c.seed;
        const auto g = solver::GenerateLevel(c.seed, settings);
        ASSERT_TRUE(g.ok()) << g.error;
        EXPECT_TRUE(g.metTarget) << "seed " << c.seed;
        EXPECT_LE(g.statesSearched, settings.stateBudget);
        const auto proof = solver::Solve(g.level);
        ASSERT_EQ(proof.verdict, solver::Verdict::Solvable);
        EXPECT_TRUE(solver::IsSolution(g.level, g.solve.solution));
        EXPECT_EQ(proof.figures.deadFirstMoves, g.solve.figures.deadFirstMoves);
        EXPECT_EQ(proof.figures.boxedInCats, g.solve.figures.boxedInCats);
        EXPECT_TRUE(settings.target.Contains(proof.figures));
    }
}

// A budget per attempt bounds every layout's searches, repairs included: with one state per attempt
// no layout can be proven, and nothing searches past it (a search left no state at all is not run,
// rather than run without a limit). With a workable budget the kept level's first moves are counted
// in full at the end, so its figures match a search of its own.
TEST(LevelGeneratorTest, AttemptBudgetBoundsEachLayout) {
    auto settings = solver::PresetSettings(DifficultyPreset::Medium, 7, 10);
    settings.stateBudget = 0;
    settings.attempts = 30;
    settings.attemptBudget = 1;
    const auto starved = solver::GenerateLevel(3, settings);
    EXPECT_FALSE(starved.ok());
    EXPECT_EQ(starved.attempts, settings.attempts);
    EXPECT_LE(starved.statesSearched, static_cast<std::size_t>(settings.attempts));

    settings.attemptBudget = 200;
    settings.target.minDeadFirstMoves = 1000;  // never met: every attempt runs
    const auto tight = solver::GenerateLevel(3, settings);
    ASSERT_TRUE(tight.ok()) << tight.error;
    EXPECT_FALSE(tight.metTarget);
    EXPECT_LE(tight.statesSearched, static_cast<std::size_t>(settings.attempts) * 200);
    const auto proof = solver::Solve(tight.level);
    EXPECT_EQ(proof.figures.deadFirstMoves, tight.solve.figures.deadFirstMoves);
    EXPECT_EQ(proof.figures.unknownFirstMoves, tight.solve.figures.unknownFirstMoves);

    // An easy target (no dead first move) met with first moves left unknown by the attempt's budget is
    // judged again on them all before the level is taken.
    auto easy = solver::PresetSettings(DifficultyPreset::Easy, 8, 11);
    easy.attemptBudget = 300;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const auto g = solver::GenerateLevel(seed, easy);
        ASSERT_TRUE(g.ok()) << g.error;
        const auto full = solver::Solve(g.level);
        EXPECT_EQ(g.solve.figures.unknownFirstMoves, full.figures.unknownFirstMoves) << "seed " << seed;
        EXPECT_EQ(g.solve.figures.deadFirstMoves, full.figures.deadFirstMoves) << "seed " << seed;
        EXPECT_EQ(g.metTarget, easy.target.Contains(full.figures)) << "seed " << seed;
    }
}

// The budget of states stops the attempts and caps the searches: no search goes past what is left of it,
// the closest solvable level so far is kept, and with no budget only the attempts bound the work.
TEST(LevelGeneratorTest, StateBudgetStopsTheAttempts) {
    auto settings = solver::PresetSettings(DifficultyPreset::Medium, 8, 11);
    settings.target.minDeadFirstMoves = 1000;  // never met: every attempt would run
    settings.attempts = 40;
    settings.stateBudget = 3000;
    const auto spent = solver::GenerateLevel(7, settings);
    ASSERT_TRUE(spent.ok()) << spent.error;
    EXPECT_FALSE(spent.metTarget);
    EXPECT_LT(spent.attempts, settings.attempts);
    EXPECT_LE(spent.statesSearched, settings.stateBudget);
    EXPECT_EQ(solver::Solve(spent.level).verdict, solver::Verdict::Solvable);

    settings.stateBudget = 0;
    const auto unbounded = solver::GenerateLevel(7, settings);
    EXPECT_EQ(unbounded.attempts, settings.attempts);
    EXPECT_GT(unbounded.statesSearched, 3000u);
}

}  // namespace
