// The free-cell rule and the room rule, case by case.
#include <gtest/gtest.h>

#include "game/board/core/box_room.hpp"
#include "game/board/core/free_cells.hpp"

namespace {

namespace core = game::board_core;

TEST(FreeCellRuleTest, WhatBlocksACell) {
    struct Case {
        bool rock, occupiedAtStart, cat, closedBox, free;
    };
    const Case cases[] = {
        {false, false, false, false, true},  // bare ground
        {true, false, false, false, false},  // a bare rock blocks for good
        {true, true, false, false, true},    // a rock under a cat or box is ground once it has left
        {false, true, true, false, false},   // a cat stands on it
        {true, true, true, false, false},    // a cat on a rock
        {false, true, false, true, false},   // a box still waiting for cats
        {false, true, false, false, true},   // a box open to this walk, or gone
    };
    for (const Case& c : cases) {
        const bool bare = core::IsBareRock(c.rock, c.occupiedAtStart);
        EXPECT_EQ(core::IsFree(bare, c.cat, c.closedBox), c.free)
            << "rock " << c.rock << " occupied " << c.occupiedAtStart << " cat " << c.cat << " box "
            << c.closedBox;
    }
}

TEST(BoxRoomRuleTest, RoomForAKind) {
    const std::vector<game::CatIdCountPair> expected = {{3, 0}, {5, 2}, {3, 1}};
    struct Case {
        int slotsLeft;
        std::int32_t id;
        bool room;
    };
    const Case cases[] = {
        {2, 5, true},   // an entry still waits
        {2, 3, true},   // a later entry of the same ID still waits
        {2, 4, false},  // an ID the box does not take
        {0, 5, false},  // no slot left
        {-1, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::HasRoomFor(expected, c.slotsLeft, c.id), c.room)
            << "id " << c.id << " slots " << c.slotsLeft;
    EXPECT_FALSE(core::HasRoomFor({}, 3, 5)) << "a box that takes nothing";
    const std::vector<game::CatIdCountPair> met = {{5, 0}};
    EXPECT_FALSE(core::HasRoomFor(met, 3, 5)) << "every cat of the ID already reserved";
}

}  // namespace
