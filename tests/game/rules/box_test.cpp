// The box: slot order, room check, reservations, arrivals, lid, badges, walkability, random needs.
#include "game/rules/box.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.hpp"
#include "engine/anim/particle_effect.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text_label.hpp"
#include "game/board/grid_cell.hpp"
#include "game/fixtures/level_fixture.hpp"
#include "game/presentation/box_ui.hpp"
#include "game/rules/cat.hpp"

namespace {

using testing_support::LevelFixture;

// One box on two cells taking two kinds, three cats to fill it.
constexpr const char* kTwoKindBox = R"({"version": 1, "board": {"columns": 3, "rows": 3},
  "cells": ["...", "...", "..."],
  "cats": [{"id": 1, "at": [0, 0]}, {"id": 2, "at": [1, 0]}, {"id": 1, "at": [2, 0]}],
  "boxes": [{"cells": [[0, 2], [1, 2]], "accepts": [{"id": 1, "count": 2}, {"id": 2, "count": 1}], "big": true}]})";

// Drives one box directly, without the matcher, through the two stages a cat passes. PreProcessCat
// reserves: it uses up a slot and an open count, and the last reservation locks the box.
// CatArrived counts the cats that are really there and raises onBoxComplete on the last one. The
// two keep separate counts, so a test may call either alone. Load has to come before the
// accessors, which look into the lists it fills.
class BoxTest : public LevelFixture {
protected:
    game::Box& box() { return *boxes.at(0); }
    // The index is the place in the level's cat list, not the ID: cats 0 and 2 are of kind 1, cat
    // 1 is of kind 2.
    game::Cat& cat(int i) { return *cats.at(static_cast<std::size_t>(i)); }
    engine::Animator& lid() { return *box().animator; }
};

TEST_F(BoxTest, SlotsAreTheTaggedDirectChildrenInSiblingOrder) {
    EmptyScene();
    engine::GameObject* o = rt->CreateObject("box");
    engine::GameObject* a = rt->CreateObject("a", o->transform());
    rt->CreateObject("untagged", o->transform());
    engine::GameObject* b = rt->CreateObject("b", o->transform());
    // Tagged like the others but a grandchild of the box, so it must not count as a slot.
    engine::GameObject* deep = rt->CreateObject("deep", a->transform());
    for (auto* m : {a, b, deep})
        m->SetTag("AreaChecker");
    // Moves b ahead of a, so that sibling order and creation order differ and the test can tell
    // which one is used.
    b->transform()->SetSiblingIndex(0);
    auto* bx = o->AddComponent<game::Box>();
    ASSERT_EQ(bx->slotMarkers().size(), 2u);
    EXPECT_EQ(bx->slotMarkers()[0], b->transform());
    EXPECT_EQ(bx->slotMarkers()[1], a->transform());
}

TEST_F(BoxTest, RoomCheckHandsOutSlotsInOrderWhateverTheID) {
    Load(kTwoKindBox);
    engine::Transform* marker = nullptr;
    EXPECT_TRUE(box().HasPlaceForCat(2, marker));
    EXPECT_EQ(marker, box().slotMarkers()[0]);
    box().PreProcessCat(&cat(1));  // the kind-2 cat takes slot 0
    // The answer and the marker are independent: the answer depends on the open count for the ID,
    // the marker only on the next free slot.
    EXPECT_FALSE(box().HasPlaceForCat(2, marker)) << "no open count left for ID 2";
    EXPECT_EQ(marker, box().slotMarkers()[1]) << "the marker is handed out even on false";
    EXPECT_TRUE(box().HasPlaceForCat(1, marker));
    box().PreProcessCat(&cat(0));
    // Kind 1 has a count of 2, so one reservation is still open after cat 0.
    EXPECT_FALSE(box().IsLocked);
    box().PreProcessCat(&cat(2));
    EXPECT_TRUE(box().IsLocked) << "the last reservation locks the box before any cat arrives";
    EXPECT_FALSE(box().HasPlaceForCat(1, marker));
    EXPECT_EQ(marker, nullptr) << "every slot is reserved";
}

TEST_F(BoxTest, CompletingArrivalRaisesOnceInsideCatArrived) {
    Load(kTwoKindBox);
    int completions = 0;
    bool insideWhenRaised = false;
    // The handler asks the box while CatArrived is still running, so the last cat must be counted
    // before the event is raised.
    box().onBoxComplete.Subscribe([&](game::Box* b) {
        ++completions;
        insideWhenRaised = b->HasAllCatsInside();
    });
    box().CatArrived(&cat(0));
    box().CatArrived(&cat(1));
    EXPECT_EQ(completions, 0);
    box().CatArrived(&cat(2));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(insideWhenRaised);
    EXPECT_EQ(box().arrivedCats().size(), 3u);
}

// The calls bring the count to 1, 2, 1 and 0. Only the step from 0 to 1 triggers Open, and only
// the step from 1 to 0 triggers Close.
TEST_F(BoxTest, CountedLidOpensOnceAndClosesOnTheLastClose) {
    Load(kTwoKindBox);
    box().AnimateOpen(true);
    box().AnimateOpen(true);
    box().AnimateOpen(false);
    EXPECT_EQ(lid().CountTrigger("Open"), 1);
    EXPECT_EQ(lid().CountTrigger("Close"), 0);
    box().AnimateOpen(false);
    EXPECT_EQ(lid().CountTrigger("Close"), 1);
}

TEST_F(BoxTest, BadgesHideOnOpenAndOnlyABigBoxShowsThemAgain) {
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "big box" : "ordinary box");
        std::string level = kTwoKindBox;
        // The 11 characters replaced are exactly the text of the flag with its value, so the JSON
        // stays valid.
        if (!big)
            level.replace(level.find("\"big\": true"), 11, "\"big\": false");
        // A fresh runtime gives each case new animators, whose trigger counts start at zero.
        MakeRuntime();
        Load(level);
        auto shows = [&] { return box().boxUIs[0]->_animator->CountTrigger("Show"); };
        box().AnimateOpen(true);
        EXPECT_EQ(box().boxUIs[0]->_animator->CountTrigger("Hide"), 1);
        box().AnimateOpen(false);
        EXPECT_EQ(shows(), big ? 1 : 0);
        // The lid is already closed, yet a big box shows its badges once more, which brings the
        // count to 2.
        box().ForceClose();
        EXPECT_EQ(shows(), big ? 2 : 0);
    }
}

TEST_F(BoxTest, ArrivalsCountDownTheBadgeOfTheirKind) {
    Load(kTwoKindBox);
    game::BoxUI* kind1 = box().boxUIs[0];
    EXPECT_EQ(kind1->_text->text, "2");
    box().CatArrived(&cat(0));
    EXPECT_EQ(kind1->_text->text, "1");
    // Cat 2 is also of kind 1, so the badge goes from 1 to finished while kind 2 still waits.
    box().CatArrived(&cat(2));
    EXPECT_TRUE(kind1->_tick->activeSelf()) << "a big box shows a tick for a finished kind";
}

TEST_F(BoxTest, AGoneOrGoingBoxAlwaysFreesItsCells) {
    Load(kTwoKindBox);
    box().SetParentsWalkable(false);
    EXPECT_FALSE(Cell(0, 2)->IsWalkable);
    box().AnimateDisappear();
    // Asks for blocked cells once more after the box has begun to go. The request must leave them
    // free, or an absent box would go on standing in the way.
    box().SetParentsWalkable(false);
    EXPECT_TRUE(Cell(0, 2)->IsWalkable);
    EXPECT_TRUE(Cell(1, 2)->IsWalkable);
}

TEST_F(BoxTest, DisappearanceHidesSeatedCatsThenTheBox) {
    Load(kTwoKindBox);
    box().CatArrived(&cat(0));
    box().AnimateDisappear();
    EXPECT_TRUE(box().IsSetAsDisabled());
    // The cat is hidden at once, while the box object stays active for its tween.
    EXPECT_FALSE(cat(0).gameObject()->activeSelf());
    EXPECT_TRUE(box().gameObject()->activeSelf());
    Seconds(1.0f);
    EXPECT_FALSE(box().gameObject()->activeSelf()) << "deactivated when the disappearance tween completes";
    // Being active in the hierarchy under an inactive box is impossible, so the effect must have
    // been moved out from under it.
    EXPECT_TRUE(box().disappearParticleSystem->gameObject()->activeInHierarchy())
        << "the puff outlives the box";
}

TEST_F(BoxTest, RandomRequiredIDComesFromOpenReservations) {
    Load(kTwoKindBox);
    // Even a kind drawn only one time in three would stay unseen over 50 draws less than once in a
    // hundred million runs.
    std::set<int> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(box().GetRandomRequiredCatID());
    EXPECT_EQ(seen, (std::set<int>{1, 2})) << "each entry with open reservations is possible";
    // Cats 0 and 2 use up both reservations of kind 1, which leaves kind 2 as the only possible
    // answer.
    box().PreProcessCat(&cat(0));
    box().PreProcessCat(&cat(2));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(box().GetRandomRequiredCatID(), 2);
    box().PreProcessCat(&cat(1));
    // 0 is the answer when no reservation is open, so callers must not take it for a kind.
    EXPECT_EQ(box().GetRandomRequiredCatID(), 0);
}

TEST_F(BoxTest, ACatOfAnotherKindDoesNotBreakTheCounts) {
    Load(kTwoKindBox);
    // A bare cat outside the level; its ID 7 matches neither entry of the box.
    game::Cat stranger;
    stranger.ID = 7;
    box().PreProcessCat(&stranger);
    box().CatArrived(&stranger);
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "does not take"));
    // Both tallies stay whole: kind 1 keeps its 2 open reservations and kind 2 still expects its 1
    // arrival.
    EXPECT_EQ(box().openReservations()[0].count, 2);
    EXPECT_EQ(box().acceptedCatIDs[1].count, 1);
}

}  // namespace
