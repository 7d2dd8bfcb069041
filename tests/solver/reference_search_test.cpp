// The fast search against the plain one: on generated levels of every preset and on random positions
// the packed keys (a number, with or without a high part, or fields) and the mask-based move list must
// change nothing, so both searches give the same verdict, solution, figures and number of states, and
// the move list is exactly the set of pairs that a flood from the cat to the box allows.
#include "solver/reference_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "solver/level_generator.hpp"
#include "solver/level_model.hpp"

namespace {

using solver::DifficultyPreset;

std::vector<content::LevelData> SampleLevels() {
    std::vector<content::LevelData> levels;
    const DifficultyPreset presets[] = {DifficultyPreset::Easy, DifficultyPreset::Medium,
                                        DifficultyPreset::Hard};
    const std::pair<int, int> sizes[] = {{4, 5}, {5, 7}, {6, 8}, {7, 9}};
    for (const auto preset : presets) {
        for (const auto& [columns, rows] : sizes) {
            for (std::uint64_t seed = 1; seed <= 2; ++seed) {
                auto settings = solver::PresetSettings(preset, columns, rows);
                settings.attempts = 3;
                const auto g = solver::GenerateLevel(seed, settings);
                if (g.ok())
                    levels.push_back(g.level);
            }
        }
    }
    return levels;
}

TEST(ReferenceSearchTest, FastAndPlainSearchGiveTheSameAnswer) {
    const auto levels = SampleLevels();
    ASSERT_GE(levels.size(), 20u);
    // With the relaxed-clearing rule (the default) and without it (as the generator runs).
    for (std::size_t run = 0; run < 2 * levels.size(); ++run) {
        const std::size_t i = run % levels.size();
        solver::SolveOptions options;
        options.relaxedClearing = run < levels.size();
        SCOPED_TRACE(testing::Message() << "level " << i << ", relaxed clearing " << options.relaxedClearing);
        const auto fast = solver::Solve(levels[i], options);
        const auto plain = solver::ReferenceSolve(levels[i], options);
        EXPECT_EQ(fast.verdict, plain.verdict);
        EXPECT_EQ(fast.solution, plain.solution);
        EXPECT_EQ(fast.statesExpanded, plain.statesExpanded);
        EXPECT_EQ(fast.figures.firstMoves, plain.figures.firstMoves);
        EXPECT_EQ(fast.figures.deadFirstMoves, plain.figures.deadFirstMoves);
        EXPECT_EQ(fast.figures.boxedInCats, plain.figures.boxedInCats);
        EXPECT_EQ(fast.figures.forcedSteps, plain.figures.forcedSteps);
        EXPECT_DOUBLE_EQ(fast.figures.meanClasses, plain.figures.meanClasses);
        // Keyed as the biggest levels are: in several words, and as a number with a high part.
        for (const auto form :
             {solver::SolveOptions::KeyForm::Fields, solver::SolveOptions::KeyForm::SplitNumber}) {
            options.keyForm = form;
            SCOPED_TRACE(testing::Message() << "key form " << static_cast<int>(form));
            const auto other = solver::Solve(levels[i], options);
            EXPECT_EQ(other.solution, plain.solution);
            EXPECT_EQ(other.statesExpanded, plain.statesExpanded);
            EXPECT_EQ(other.figures.deadFirstMoves, plain.figures.deadFirstMoves);
        }
    }
}

TEST(ReferenceSearchTest, MoveListMatchesAFloodPerPairOnRandomPositions) {
    std::mt19937 rng(7);
    int checkedMoves = 0;
    for (const auto& level : SampleLevels()) {
        solver::LevelModel model(level);
        std::vector<solver::Move> moves;
        // Random play to the end, comparing the move list with the plain test at every step.
        for (;;) {
            model.AvailableMoves(moves);
            std::vector<solver::Move> plain;
            for (int b = 0; b < model.BoxCount(); ++b) {
                for (int c = 0; c < model.CatCount(); ++c) {
                    if (model.IsAllowed({c, b}))
                        plain.push_back({c, b});
                }
            }
            ASSERT_EQ(moves, plain);
            checkedMoves += static_cast<int>(moves.size());
            if (moves.empty())
                break;
            model.Apply(moves[rng() % moves.size()]);
        }
    }
    EXPECT_GT(checkedMoves, 1000);
}

}  // namespace
