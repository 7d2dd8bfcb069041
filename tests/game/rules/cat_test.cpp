// The cat: sending, the walk step by step, waiting before filled boxes, step sounds, the shuffle move.
#include "game/rules/cat.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/anim/particle_effect.hpp"
#include "engine/ui/text_label.hpp"
#include "game/audio/sound_system.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/map_controller.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/rules/box.hpp"

namespace {

using engine::Vec3;
using testing_support::LevelFixture;

// A row of free cells with a cat at the left and a box at the right end.
constexpr const char* kCorridor = R"({"version": 1, "board": {"columns": 5, "rows": 1}, "cells": ["....."],
  "cats": [{"id": 1, "at": [0, 0]}],
  "boxes": [{"cells": [[4, 0]], "accepts": [{"id": 1, "count": 1}]}]})";

// The tests call MovePath directly with points of their own, without the matcher or a path search.
// That allows paths a search might not give, such as a single point or a repeated one.
class CatTest : public LevelFixture {
protected:
    void SetUp() override {
        Load(kCorridor);
        game::SoundSystem::Played().Subscribe([this](const std::string& name) { sounds.push_back(name); });
    }
    game::Cat& cat() { return *cats.at(0); }
    Vec3 At(int column) const { return Cell(column, 0)->transform()->position(); }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }

    std::vector<std::string> sounds;
};

// The last point of a path is not walked to, so a single point leaves no walk at all. The callback
// then runs inside the call, and callers must be ready for that; the cat is locked even so.
TEST_F(CatTest, APathOfOnePointCallsBackAtOnceWithoutWalking) {
    int finished = 0;
    cat().MovePath({At(1)}, [&] { ++finished; });
    EXPECT_EQ(finished, 1) << "before MovePath returns";
    EXPECT_TRUE(cat().IsLocked());
    EXPECT_EQ(Count("CatWalk"), 0);
    EXPECT_EQ(cat().transform()->position(), At(0));
}

TEST_F(CatTest, APathOfTwoPointsWalksToTheFirstOnlyThenCallsBackAndJumps) {
    int finished = 0;
    cat().MovePath({At(1), At(2)}, [&] { ++finished; });
    EXPECT_EQ(Count("CatWalk"), 1) << "the walk starts with a step sound";
    EXPECT_TRUE(cat()._animator->GetBool("IsRunning"));
    Seconds(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(engine::Distance(cat().transform()->position(), At(1)), 0, 0.1f);
    EXPECT_TRUE(cat().remainingPath().empty());
    EXPECT_FALSE(cat()._animator->GetBool("IsRunning"));
    EXPECT_EQ(Count("CatJump"), 1);
}

// The second path has one point, so if it were accepted its callback would run at once. The first
// walk ends at column 2, since column 3 is its last point.
TEST_F(CatTest, ALockedCatIgnoresASecondSend) {
    int first = 0, second = 0;
    cat().MovePath({At(1), At(2), At(3)}, [&] { ++first; });
    cat().MovePath({At(3)}, [&] { ++second; });
    Seconds(2.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_NEAR(cat().transform()->position().x, At(2).x, 0.1f);
}

TEST_F(CatTest, WaitsBeforeACellOfALockedBoxUntilItStartsToDisappear) {
    game::Box& box = *boxes.at(0);
    box.IsLocked = true;
    int finished = 0;
    // The box's cell is given twice because the last point is not walked to. With a single At(4)
    // the walk would end at column 3 and never meet the locked box.
    cat().MovePath({At(1), At(2), At(3), At(4), At(4)}, [&] { ++finished; });
    Seconds(1.5f);
    EXPECT_LT(cat().transform()->position().x, At(4).x - 0.5f) << "it stops before the box's cell";
    EXPECT_FALSE(cat()._animator->GetBool("IsRunning"));
    EXPECT_NEAR(cat().transform()->forward().x, 1, 1e-3) << "facing the point it waits for";
    EXPECT_EQ(finished, 0);
    box.AnimateDisappear();
    Seconds(1.0f);
    EXPECT_EQ(finished, 1) << "it walks on once the box has begun to disappear";
}

TEST_F(CatTest, StepSoundsNeedMoreThanAFifteenthOfASecondEachAndCarryOver) {
    cat().moveSpeed = 1.0f;  // slow, so the walk lasts
    cat().MovePath({At(1), At(2), At(3)}, [] {});
    // Taken after MovePath, so the sound that opens the walk is left out of the count.
    const int atStart = Count("CatWalk");
    // Frames of 0.02 s: the gathered time first exceeds 0.15 s on every 8th step.
    for (int i = 0; i < 50; ++i)
        rt->Step(0.02f);
    // The 50 frames make 1 s, which holds six full spacings of 0.15 s (0.9 s) and not a seventh
    // (1.05 s).
    EXPECT_EQ(Count("CatWalk") - atStart, 6);
    EXPECT_GT(cat().stepSoundTimer(), 0.0f);
}

// The first point lies 3 above its cell and the cat starts at 0.5, so only the horizontal part of
// a point may steer the walk.
TEST_F(CatTest, WalksAtItsOwnHeight) {
    cat().transform()->SetPosition(At(0) + Vec3(0, 0.5f, 0));
    cat().MovePath({At(1) + Vec3(0, 3, 0), At(2)}, [] {});
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(cat().transform()->position().y, 0.5f);
}

// The cached position and the transform differ during the glide. Code that needs the cat's cell
// must read the cached one, which already names the new place.
TEST_F(CatTest, ShuffleMoveCachesTheNewPlaceAtOnceAndGlides) {
    cat().ShuffleMove(At(2));
    EXPECT_EQ(cat().GetCachedPosition(), At(2));
    EXPECT_EQ(cat().transform()->position(), At(0)) << "the glide has not started yet";
    EXPECT_TRUE(cat().shufflePuff->IsPlaying());
    Seconds(0.6f);
    EXPECT_NEAR(engine::Distance(cat().transform()->position(), At(2)), 0, 1e-4);
    EXPECT_FALSE(cat().shufflePuff->IsPlaying());
}

}  // namespace
