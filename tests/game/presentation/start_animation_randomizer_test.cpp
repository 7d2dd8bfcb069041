// Choice of a cat's idle animation from its list, with or without a random start offset.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "game/presentation/start_animation_randomizer.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using game::StartAnimationRandomizer;
using testing_support::RuntimeTest;

// Runs Initialize on a cat that carries both an Animator and the randomizer, then reads the chosen
// state and its offset back from the animator. The choice comes from the runtime's random
// generator, so a test can seed it and predict the outcome with a second generator. The list of
// three names is set once here, and a test that needs another list changes it before calling
// Initialize.
class StartAnimationRandomizerTest : public RuntimeTest {
protected:
    StartAnimationRandomizerTest() {
        auto* cat = EmptyScene().CreateObject("cat");
        animator = cat->AddComponent<engine::Animator>();
        randomizer = cat->AddComponent<StartAnimationRandomizer>();
        randomizer->_animator = animator;
        randomizer->_possibleStartAnimations = {"IdleSit", "IdleLick", "IdleStretch"};
    }
    engine::Animator* animator = nullptr;
    StartAnimationRandomizer* randomizer = nullptr;
};

TEST_F(StartAnimationRandomizerTest, SeededRunDrawsTheStartTimeFirstThenTheState) {
    constexpr std::uint64_t kSeed = 1234;
    for (const bool randomized : {true, false}) {
        SCOPED_TRACE(randomized ? "randomized" : "not randomized");
        // Seeding again for each case starts both from the same point of the sequence.
        rt->random().Seed(kSeed);
        randomizer->_randomizeStartTime = randomized;
        randomizer->Initialize();

        engine::Random expected(kSeed);
        // The order of draws matters. With a random start the offset takes the first draw and the
        // index the second; without it no draw is spent and the index takes the first.
        const float start = randomized ? expected.Value() : 0.0f;
        // The upper bound is excluded, so the index is 0, 1 or 2.
        const int index = expected.Range(0, 3);
        ASSERT_NE(animator->CurrentState(0), nullptr);
        EXPECT_EQ(animator->CurrentStateName(0), randomizer->_possibleStartAnimations[index]);
        EXPECT_FLOAT_EQ(animator->CurrentState(0)->normalizedOffset, start);
        EXPECT_EQ(animator->States().size(), 1u) << "only the base layer";
    }
}

TEST_F(StartAnimationRandomizerTest, EveryNameIsChosenAndOffsetsSpanTheCycle) {
    randomizer->_randomizeStartTime = true;
    std::map<std::string, int> picks;
    // Starting at the opposite ends makes the first sample replace both limits.
    float lo = 1, hi = 0;
    for (int i = 0; i < 300; ++i) {
        randomizer->Initialize();
        ++picks[animator->CurrentStateName()];
        const float t = animator->CurrentState()->normalizedOffset;
        ASSERT_GE(t, 0.0f);
        ASSERT_LE(t, 1.0f);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    ASSERT_EQ(picks.size(), 3u);
    // An even choice gives about 100 picks per name in 300 rounds, so 60 leaves ample room for
    // chance.
    for (const auto& [name, n] : picks)
        EXPECT_GT(n, 60) << name;
    // With even offsets, the chance that none of 300 falls below 0.05 is 0.95 to the power 300,
    // about 2 in 10 million.
    EXPECT_LT(lo, 0.05f);
    EXPECT_GT(hi, 0.95f);
}

TEST_F(StartAnimationRandomizerTest, AnEmptyListIsReportedAndPlaysNothing) {
    randomizer->_possibleStartAnimations.clear();
    randomizer->Initialize();
    // Nothing has played on this animator before, so a null state shows that Initialize started
    // nothing.
    EXPECT_EQ(animator->CurrentState(), nullptr);
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "no start animations"));
}

}  // namespace
