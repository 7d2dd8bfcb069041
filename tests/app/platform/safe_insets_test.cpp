// Safe-area insets: taken from a rectangle and laid on screens of other sizes.
#include "app/platform/safe_insets.hpp"

#include <gtest/gtest.h>

namespace {

using app::SafeInsets;
using engine::Rect;

TEST(SafeInsetsTest, AroundMeasuresEachSideAndIgnoresSidesBeyondTheScreen) {
    const struct {
        Rect safe;
        int width, height;
        SafeInsets expected;
    } cases[] = {
        {{0, 80, 1080, 2220}, 1080, 2400, {0, 0, 80, 100}},
        {{30, 0, 1000, 2400}, 1080, 2400, {30, 50, 0, 0}},
        // Given for a larger screen: the sides past this one cut nothing out.
        {{-5, 40, 700, 900}, 600, 800, {0, 0, 40, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeInsets::Around(c.safe, c.width, c.height), c.expected)
            << c.safe.x << "," << c.safe.y << "," << c.safe.width << "," << c.safe.height;
}

TEST(SafeInsetsTest, InsetsFollowTheScreenThroughARotation) {
    const SafeInsets portrait = SafeInsets::Around({0, 80, 1080, 2220}, 1080, 2400);
    EXPECT_EQ(portrait.On(1080, 2400), (Rect{0, 80, 1080, 2220}));
    // Turned, the same sides stay cut out of the whole width, not of the first screen's width.
    EXPECT_EQ(portrait.On(2400, 1080), (Rect{0, 80, 2400, 900}));
}

TEST(SafeInsetsTest, NoInsetsMeanTheWholeScreenAndTooWideOnesLeaveAPixel) {
    EXPECT_FALSE(SafeInsets{}.On(540, 960));
    const auto squeezed = SafeInsets{30, 10, 300, 100}.On(41, 201);
    ASSERT_TRUE(squeezed);
    EXPECT_FLOAT_EQ(squeezed->x, 30);
    EXPECT_FLOAT_EQ(squeezed->width, 1);
    EXPECT_FLOAT_EQ(squeezed->y, 150);
    EXPECT_FLOAT_EQ(squeezed->height, 1);
}

}  // namespace
