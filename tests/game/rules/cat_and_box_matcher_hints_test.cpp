// The idle hint, the search for a possible move, and the shuffle.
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

// Shuffle: one box for kind 2 in a corner; only the cat beside it can reach it.
constexpr const char* kShuffle =
    R"({"version": 1, "board": {"columns": 3, "rows": 3}, "cells": ["...", "###", "..."],
  "cats": [{"id": 1, "at": [1, 2]}, {"id": 2, "at": [0, 0]}, {"id": 1, "at": [2, 0]}],
  "boxes": [{"cells": [[0, 2]], "accepts": [{"id": 2, "count": 1}]},
            {"cells": [[1, 0]], "accepts": [{"id": 1, "count": 2}]}]})";

TEST_F(HintTest, TheShuffleMovesANeededCatBesideItsBox) {
    Load(kShuffle);
    game::Cat* nearTop = CatAt(1, 2);  // kind 1, the only cat that reaches the kind-2 box
    game::Cat* needed = CatAt(0, 0);   // kind 2, walled off from its box
    const engine::Vec3 top = nearTop->GetCachedPosition();
    const engine::Vec3 bottom = needed->GetCachedPosition();
    game::GridCell* topCell = nearTop->parentCell;
    matcher->Shuffle();
    EXPECT_EQ(needed->GetCachedPosition(), top) << "the needed cat takes the reaching cat's place at once";
    EXPECT_EQ(nearTop->GetCachedPosition(), bottom);
    EXPECT_TRUE(needed->didRecentlyRelocate);
    EXPECT_FALSE(nearTop->didRecentlyRelocate);
    EXPECT_EQ(needed->parentCell, topCell);
    EXPECT_EQ(matcher->hintTimer(), 0.0f);
}

TEST_F(HintTest, ACatWithTheNeededKindIsItsOwnPartner) {
    Load(R"({"version": 1, "board": {"columns": 2, "rows": 1}, "cells": [".."],
      "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}]})");
    const engine::Vec3 before = cats[0]->GetCachedPosition();
    matcher->Shuffle();
    EXPECT_EQ(cats[0]->GetCachedPosition(), before);
    EXPECT_TRUE(cats[0]->didRecentlyRelocate);
    EXPECT_TRUE(cats[0]->shufflePuff->IsPlaying());
}

TEST_F(HintTest, NothingMovesWhenNoFreeCatReachesAnyBox) {
    game::AppManager::SetLevel(2);
    Load(R"({"version": 1, "board": {"columns": 3, "rows": 1}, "cells": [".#."],
      "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[2, 0]], "accepts": [{"id": 1, "count": 1}]}]})");
    Seconds(2.0f);
    const engine::Vec3 before = cats[0]->GetCachedPosition();
    matcher->Shuffle();
    EXPECT_EQ(cats[0]->GetCachedPosition(), before);
    EXPECT_FALSE(cats[0]->didRecentlyRelocate);
    EXPECT_EQ(matcher->hintTimer(), 0.0f) << "the timer is reset all the same";
}

TEST_F(HintTest, ACatMovedInForOneBoxKeepsAPlaceFromWhichItReachesIt) {
    // Box A (kind 1) is reached only from [1, 2] and [0, 1]; box B (kind 2) only from [2, 1] and [1, 0].
    // Over many shuffles with fresh random orders, a cat marked as moved in is never moved away again,
    // so it always ends where it can reach a box of its kind.
    Load(R"({"version": 1, "board": {"columns": 3, "rows": 3}, "cells": ["...", ".#.", "..."],
      "cats": [{"id": 1, "at": [1, 2]}, {"id": 2, "at": [1, 0]}, {"id": 1, "at": [0, 1]}, {"id": 2, "at": [2, 1]}],
      "boxes": [{"cells": [[0, 2]], "accepts": [{"id": 1, "count": 2}]},
                {"cells": [[2, 0]], "accepts": [{"id": 2, "count": 2}]}]})");
    auto at = [&](int c, int r) { return Cell(c, r)->transform()->position(); };
    const std::vector<engine::Vec3> reachA{at(1, 2), at(0, 1)}, reachB{at(2, 1), at(1, 0)};
    auto in = [](const std::vector<engine::Vec3>& places, engine::Vec3 p) {
        return std::find(places.begin(), places.end(), p) != places.end();
    };
    for (int round = 0; round < 30; ++round) {
        matcher->Shuffle();
        int marked = 0;
        for (auto* c : cats) {
            EXPECT_EQ(c->parentCell->transform()->position(), c->GetCachedPosition())
                << "cell records follow";
            if (!c->didRecentlyRelocate)
                continue;
            ++marked;
            EXPECT_TRUE(in(c->ID == 1 ? reachA : reachB, c->GetCachedPosition())) << "round " << round;
        }
        EXPECT_LE(marked, 2) << "at most one swap per box";
        EXPECT_GE(marked, 1);
    }
}

}  // namespace
