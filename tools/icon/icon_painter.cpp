// Each sample asks the shapes from the front to the back which one covers it.
#include "icon/icon_painter.hpp"

#include <algorithm>
#include <cmath>

namespace icon {

namespace {

struct Colour {
    float r, g, b, a;
};

constexpr Colour kGrass{0.184f, 0.290f, 0.165f, 1};
constexpr Colour kGrassLight{0.290f, 0.431f, 0.239f, 1};
constexpr Colour kBoxFront{0.784f, 0.573f, 0.310f, 1};
constexpr Colour kBoxInside{0.478f, 0.318f, 0.157f, 1};
constexpr Colour kFlap{0.706f, 0.498f, 0.255f, 1};
constexpr Colour kFur{0.910f, 0.588f, 0.227f, 1};
constexpr Colour kEarInside{0.961f, 0.741f, 0.627f, 1};
constexpr Colour kLine{0.231f, 0.153f, 0.090f, 1};
constexpr Colour kClear{0, 0, 0, 0};

struct P {
    float x, y;
};

float Cross(P a, P b, P c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside a convex polygon given in either winding.
template <std::size_t N>
bool InConvex(P p, const P (&poly)[N]) {
    bool pos = false, neg = false;
    for (std::size_t i = 0; i < N; ++i) {
        const float c = Cross(poly[i], poly[(i + 1) % N], p);
        pos |= c > 0;
        neg |= c < 0;
    }
    return !(pos && neg);
}

bool InCircle(P p, P c, float r) {
    return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r;
}

bool InRoundedSquare(P p, float radius) {
    const float qx = std::max(std::abs(p.x - 0.5f) - (0.5f - radius), 0.0f);
    const float qy = std::max(std::abs(p.y - 0.5f) - (0.5f - radius), 0.0f);
    return qx * qx + qy * qy <= radius * radius;
}

// The lower half of a ring: a closed, sleeping eye.
bool InSleepyEye(P p, P c, float r, float width) {
    const float d = std::hypot(p.x - c.x, p.y - c.y);
    return p.y >= c.y && std::abs(d - r) <= width * 0.5f;
}

// The picture in unit coordinates (y down), front to back.
Colour Picture(P p) {
    // Box front (covers the cat's lower half).
    const P front[] = {{0.20f, 0.60f}, {0.80f, 0.60f}, {0.78f, 0.88f}, {0.22f, 0.88f}};
    if (InConvex(p, front)) {
        // A strip of tape across the front.
        if (std::abs(p.y - 0.66f) < 0.018f)
            return kFlap;
        return kBoxFront;
    }
    const P leftFlap[] = {{0.20f, 0.60f}, {0.06f, 0.50f}, {0.10f, 0.47f}, {0.26f, 0.55f}};
    const P rightFlap[] = {{0.80f, 0.60f}, {0.94f, 0.50f}, {0.90f, 0.47f}, {0.74f, 0.55f}};
    if (InConvex(p, leftFlap) || InConvex(p, rightFlap))
        return kFlap;

    // The cat's face: sleepy eyes, nose, then head and ears.
    const P head{0.5f, 0.52f};
    if (InSleepyEye(p, {0.425f, 0.49f}, 0.04f, 0.016f) || InSleepyEye(p, {0.575f, 0.49f}, 0.04f, 0.016f))
        return kLine;
    const P nose[] = {{0.475f, 0.555f}, {0.525f, 0.555f}, {0.5f, 0.585f}};
    if (InConvex(p, nose))
        return kLine;
    const P leftEarIn[] = {{0.35f, 0.42f}, {0.345f, 0.30f}, {0.43f, 0.365f}};
    const P rightEarIn[] = {{0.65f, 0.42f}, {0.655f, 0.30f}, {0.57f, 0.365f}};
    if (InConvex(p, leftEarIn) || InConvex(p, rightEarIn))
        return kEarInside;
    if (InCircle(p, head, 0.19f))
        return kFur;
    const P leftEar[] = {{0.32f, 0.46f}, {0.33f, 0.25f}, {0.47f, 0.36f}};
    const P rightEar[] = {{0.68f, 0.46f}, {0.67f, 0.25f}, {0.53f, 0.36f}};
    if (InConvex(p, leftEar) || InConvex(p, rightEar))
        return kFur;

    // The dark inside of the open box behind the cat.
    const P inside[] = {{0.20f, 0.60f}, {0.26f, 0.55f}, {0.74f, 0.55f}, {0.80f, 0.60f}};
    if (InConvex(p, inside))
        return kBoxInside;

    // Grass: a lighter band behind the box.
    return p.y > 0.74f ? kGrassLight : kGrass;
}

}  // namespace

RgbaImage PaintIcon(int size, IconShape shape) {
    RgbaImage image;
    image.width = image.height = size;
    image.pixels.resize(std::size_t(size) * std::size_t(size) * 4);
    constexpr int kSamples = 4;
    // Launchers may cut a maskable icon down to the circle of 80% width, so its picture shrinks to fit.
    const float scale = shape == IconShape::Maskable ? 0.78f : 1.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const P unit{(float(x) + (float(sx) + 0.5f) / kSamples) / float(size),
                                 (float(y) + (float(sy) + 0.5f) / kSamples) / float(size)};
                    Colour c = kClear;
                    if (shape == IconShape::Maskable || InRoundedSquare(unit, 0.18f)) {
                        const P picture{(unit.x - 0.5f) / scale + 0.5f, (unit.y - 0.5f) / scale + 0.5f};
                        c = Picture(picture);
                    }
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            std::uint8_t* px = &image.pixels[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            const float n = float(kSamples * kSamples);
            // Stored unpremultiplied, as PNG wants.
            const float alpha = a / n;
            auto channel = [&](float sum) {
                return std::uint8_t(std::lround(alpha > 0 ? std::clamp(sum / a, 0.0f, 1.0f) * 255.0f : 0.0f));
            };
            px[0] = channel(r);
            px[1] = channel(g);
            px[2] = channel(b);
            px[3] = std::uint8_t(std::lround(alpha * 255.0f));
        }
    }
    return image;
}

}  // namespace icon
