// Slot places of a box: one per slot, inside the footprint, filled row by row from the back.
#include "content/box_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs SlotPlaces over several slot counts and footprints and checks the number of places, their
// bounds and their order, then the exact spot of a single slot and the empty result for none.
TEST(SlotPlacesTest, OnePerSlotInsideTheFootprintFromTheBack) {
    struct Case {
        int slots;
        float width, depth;
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 2}, {4, 2, 2}, {5, 1, 2}, {6, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slots << " slots on " << c.width << " by " << c.depth);
        const auto places = content::SlotPlaces(c.slots, c.width, c.depth);
        ASSERT_EQ(places.size(), static_cast<std::size_t>(c.slots));
        for (std::size_t k = 0; k < places.size(); ++k) {
            // Places are measured from the middle of the box, so a width of 3 allows x from -1.5
            // to 1.5.
            EXPECT_LE(std::abs(places[k].x), c.width / 2);
            EXPECT_LE(std::abs(places[k].z), c.depth / 2);
            // Larger z is further back; slots in the same row share a z, so equal values pass.
            if (k > 0) {
                EXPECT_LE(places[k].z, places[k - 1].z) << "slot " << k << " is not behind an earlier one";
            }
        }
    }
    EXPECT_EQ(content::SlotPlaces(1, 1, 1)[0], engine::Vec3(0, 0.35f, 0)) << "a single slot in the middle";
    EXPECT_TRUE(content::SlotPlaces(0, 1, 1).empty());
}

}  // namespace
