// The idle hint and the search for a possible move.
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/anim/particle_effect.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text_label.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/map_controller.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/flow/app_manager.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "game/ui/touch_handler.hpp"

namespace {

using testing_support::LevelFixture;

// Two boxes that could both be hinted; the first fitting cat of the first box blinks with it.
constexpr const char* kTwoHints =
    R"({"version": 1, "board": {"columns": 4, "rows": 2}, "cells": ["....", "...."],
  "cats": [{"id": 2, "at": [0, 0]}, {"id": 1, "at": [1, 0]}, {"id": 1, "at": [2, 0]}, {"id": 2, "at": [3, 0]}],
  "boxes": [{"cells": [[1, 1]], "accepts": [{"id": 1, "count": 2}]},
            {"cells": [[2, 1]], "accepts": [{"id": 2, "count": 2}]}]})";

class HintTest : public LevelFixture {
protected:
    int Blinks(const engine::Animator* a) const { return a->CountTrigger("Blink"); }
};

TEST_F(HintTest, FiresOnTheFirstFramePastTheIdleTimeBoxOuterCatInner) {
    game::AppManager::SetLevel(2);
    Load(kTwoHints);
    int fired = 0;
    matcher->onStuckForTooLong.Subscribe([&] { ++fired; });
    for (int i = 0; i < 34; ++i)
        rt->Step(0.25f);  // exactly 8.5 s
    EXPECT_EQ(fired, 0) << "strictly greater than the hint time";
    rt->Step(0.25f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Blinks(cats[1]->_animator), 1) << "the first cat of the board that fits the first box";
    EXPECT_EQ(Blinks(boxes[0]->animator), 1);
    EXPECT_EQ(Blinks(cats[0]->_animator), 0);
    EXPECT_EQ(Blinks(boxes[1]->animator), 0);
    // The pair blinks again every 5 s while the hint stands; no new hint is attempted.
    for (int i = 0; i < 21; ++i)
        rt->Step(0.25f);
    EXPECT_EQ(Blinks(cats[1]->_animator), 2);
    EXPECT_EQ(fired, 1);
}

TEST_F(HintTest, ALevelFileSetsItsOwnHintTimes) {
    struct Case {
        const char* name;
        const char* hints;    ///< what the level file adds after its boxes
        int firstFrame;       ///< the frame of 1/60 s on which the pair first blinks
        int framesToTheNext;  ///< and the frames until it blinks again
    };
    const Case cases[] = {
        {"the level's own", R"(, "hints": {"hintFrequency": 2, "continuesHintFrequencyForTheSamePair": 1})",
         121, 60},
        {"the defaults", "", 511, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRuntime();
        game::AppManager::SetLevel(2);
        std::string level = kTwoHints;
        level.insert(level.rfind('}'), c.hints);
        Load(level);
        std::vector<int> blinks;  // the frames on which the hinted box blinked
        for (int frame = 1; frame <= 20 * 60 && blinks.size() < 2; ++frame) {
            const int before = Blinks(boxes[0]->animator);
            Frames(1);
            if (Blinks(boxes[0]->animator) > before)
                blinks.push_back(frame);
        }
        ASSERT_EQ(blinks.size(), 2u);
        // A frame either way: the time is summed from steps of 1/60 s.
        EXPECT_NEAR(blinks[0], c.firstFrame, 1);
        EXPECT_NEAR(blinks[1] - blinks[0], c.framesToTheNext, 1);
    }
}

TEST_F(HintTest, NeverOnLevelOneAndNotAfterTheLevelIsComplete) {
    Load(kTwoHints);  // a fresh install plays level 1
    int fired = 0;
    matcher->onStuckForTooLong.Subscribe([&] { ++fired; });
    Seconds(20.0f);
    EXPECT_EQ(fired, 0);
    game::AppManager::SetLevel(2);
    matcher->SetLevelCompleted();
    Seconds(20.0f);
    EXPECT_EQ(fired, 0);
}

TEST_F(HintTest, TapsThatSendNoCatDoNotPostponeIt) {
    game::AppManager::SetLevel(3);
    Load(kTwoHints);
    int fired = 0;
    matcher->onStuckForTooLong.Subscribe([&] { ++fired; });
    for (int i = 0; i < 30; ++i)
        rt->Step(0.25f);
    TapCat(0);
    TapBox(0);  // wrong kind: nothing is sent
    for (int i = 0; i < 5; ++i)
        rt->Step(0.25f);
    EXPECT_EQ(fired, 1);
}

TEST_F(HintTest, AHintThatFindsNothingShowsNothingAndWaitsForTheNextMatch) {
    game::AppManager::SetLevel(2);
    Load(R"({"version": 1, "board": {"columns": 3, "rows": 1}, "cells": [".#."],
      "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[2, 0]], "accepts": [{"id": 1, "count": 1}]}]})");
    int fired = 0;
    matcher->onStuckForTooLong.Subscribe([&] { ++fired; });
    Seconds(30.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(matcher->hasActiveHintTarget());
    EXPECT_EQ(Blinks(cats[0]->_animator), 0);
}

TEST_F(HintTest, AWayOverAFullBoxCountsAsAPossibleMove) {
    Load(R"({"version": 1, "board": {"columns": 3, "rows": 2}, "cells": ["#.#", "..."],
      "cats": [{"id": 1, "at": [0, 0]}, {"id": 2, "at": [1, 1]}],
      "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 2, "count": 1}]},
                {"cells": [[2, 0]], "accepts": [{"id": 1, "count": 1}]}]})");
    EXPECT_TRUE(matcher->FindACatBoxPairWithActivePath(false));
    touch->onClickCat.Invoke(CatAt(1, 1));
    TapBox(0);
    EXPECT_TRUE(matcher->FindACatBoxPairWithActivePath(false))
        << "box A is full: its cell may be planned over";
    EXPECT_FALSE(Cell(1, 0)->IsWalkable) << "the search leaves the cells as it found them";
}

}  // namespace
