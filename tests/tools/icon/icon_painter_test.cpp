// The icon painter: the shape of each kind of icon and the picture's place in it.
#include "icon/icon_painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

std::uint8_t Alpha(const icon::RgbaImage& image, int x, int y) {
    return image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3];
}

}  // namespace

TEST(IconPainterTest, RoundedIconHasClearCornersAndAnOpaqueMiddle) {
    const icon::RgbaImage image = icon::PaintIcon(64, icon::IconShape::Rounded);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    ASSERT_EQ(image.pixels.size(), 64u * 64u * 4u);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(Alpha(image, x, y), 0) << x << "," << y;
    for (auto [x, y] : {std::pair{32, 32}, {32, 0}, {0, 32}, {63, 32}})
        EXPECT_EQ(Alpha(image, x, y), 255) << x << "," << y;
}

TEST(IconPainterTest, MaskableIconFillsEveryPixel) {
    const icon::RgbaImage image = icon::PaintIcon(48, icon::IconShape::Maskable);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(Alpha(image, x, y), 255) << x << "," << y;
}

TEST(IconPainterTest, MaskablePictureStaysInsideTheCentreCircle) {
    // Launchers keep the circle of 80% width; outside it there is only background (the grass above and
    // below the horizon, as in the top and bottom corners), so the ring between 42% and 50% of the
    // width from the centre holds nothing of the cat or the box.
    const int size = 200;
    const icon::RgbaImage image = icon::PaintIcon(size, icon::IconShape::Maskable);
    const std::uint8_t* top = &image.pixels[0];
    const std::uint8_t* bottom = &image.pixels[(std::size_t(size - 1) * size) * 4];
    // Background: either grass, or a blend of the two on the horizon's edge pixels.
    auto background = [&](const std::uint8_t* p) {
        for (int c = 0; c < 3; ++c) {
            if (p[c] < std::min(top[c], bottom[c]) || p[c] > std::max(top[c], bottom[c]))
                return false;
        }
        return true;
    };
    int differing = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f) / size - 0.5f, dy = (float(y) + 0.5f) / size - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r < 0.42f || r > 0.5f)
                continue;
            const std::uint8_t* p = &image.pixels[(std::size_t(y) * size + std::size_t(x)) * 4];
            differing += !background(p);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(IconPainterTest, SameSizeGivesSamePixels) {
    EXPECT_EQ(icon::PaintIcon(32, icon::IconShape::Rounded).pixels,
              icon::PaintIcon(32, icon::IconShape::Rounded).pixels);
}
