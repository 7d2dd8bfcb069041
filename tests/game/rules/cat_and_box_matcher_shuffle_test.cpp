// The shuffle of a stuck board: a needed cat moves beside its box, at most one swap per box, and a cat
// moved in for a box keeps a place from which it reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/particle_effect.hpp"
#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/flow/app_manager.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"

namespace {

class ShuffleTest : public testing_support::LevelFixture {};

// Shuffle: one box for kind 2 in a corner; only the cat beside it can reach it.
constexpr const char* kShuffle =
    R"({"version": 1, "board": {"columns": 3, "rows": 3}, "cells": ["...", "###", "..."],
  "cats": [{"id": 1, "at": [1, 2]}, {"id": 2, "at": [0, 0]}, {"id": 1, "at": [2, 0]}],
  "boxes": [{"cells": [[0, 2]], "accepts": [{"id": 2, "count": 1}]},
            {"cells": [[1, 0]], "accepts": [{"id": 1, "count": 2}]}]})";

TEST_F(ShuffleTest, TheShuffleMovesANeededCatBesideItsBox) {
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

TEST_F(ShuffleTest, ACatWithTheNeededKindIsItsOwnPartner) {
    Load(R"({"version": 1, "board": {"columns": 2, "rows": 1}, "cells": [".."],
      "cats": [{"id": 1, "at": [0, 0]}], "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1}]}]})");
    const engine::Vec3 before = cats[0]->GetCachedPosition();
    matcher->Shuffle();
    EXPECT_EQ(cats[0]->GetCachedPosition(), before);
    EXPECT_TRUE(cats[0]->didRecentlyRelocate);
    EXPECT_TRUE(cats[0]->shufflePuff->IsPlaying());
}

TEST_F(ShuffleTest, NothingMovesWhenNoFreeCatReachesAnyBox) {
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

TEST_F(ShuffleTest, ACatMovedInForOneBoxKeepsAPlaceFromWhichItReachesIt) {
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
