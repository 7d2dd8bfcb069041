// Projection and face culling. A face faces the eye when its normal points toward the eye from the
// face's centre; that test is exact for a perspective view and needs no winding convention.
#include "app/render/world_painter.hpp"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265358979f;
// Points from the ground toward the light, up and to the left and near side, and has unit length
// so its dot product with a unit normal is a plain cosine.
const Vec3 kKeyLight = glm::normalize(Vec3(-0.45f, 1.0f, -0.55f));
}  // namespace

float WorldPainter::Light(Vec3 n) {
    // The cosine is cut at zero, so faces turned away all get 0.62 and one square to the light
    // 1.07; a level top gets about 0.99. The normal may have any length but zero.
    const float d = std::max(0.0f, glm::dot(glm::normalize(n), kKeyLight));
    return 0.62f + 0.45f * d;
}

std::vector<Vec2> WorldPainter::Project(const std::vector<Vec3>& pts) const {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (const Vec3& p : pts)
        out.push_back(view_.Project(p).screen);
    return out;
}

bool WorldPainter::Visible(const std::vector<Vec3>& pts) const {
    // One point at or behind the eye rejects the whole shape, since nothing is clipped here and
    // the perspective divide would throw that point to a wrong place. An empty list counts as not
    // visible.
    for (const Vec3& p : pts) {
        if (!view_.Project(p).visible())
            return false;
    }
    return !pts.empty();
}

void WorldPainter::Polygon(const std::vector<Vec3>& pts, Rgba color) {
    if (!Visible(pts))
        return;
    list_.ConvexPolygon(Project(pts), color);
}

void WorldPainter::Face(const std::vector<Vec3>& pts, Vec3 normal, Rgba color, bool shade) {
    if (pts.size() < 3)
        return;
    Vec3 centre(0);
    for (const Vec3& p : pts)
        centre += p;
    centre /= float(pts.size());
    // Only the sign matters, so the normal need not be unit length; a face seen exactly edge-on is
    // dropped too.
    if (glm::dot(normal, view_.eye() - centre) <= 0)
        return;
    Polygon(pts, shade ? color.Shade(Light(normal)) : color);
}

namespace {

/// The outline of a rounded rectangle lying flat at height y, corner by corner.
std::vector<Vec3> RoundedRectPoints(Vec3 c, Vec2 size, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    // Half extents to the arc centres, not to the edges: a 4 by 2 rectangle with radius 0.5 has
    // centres at 1.5 and 0.5, and its first point lands at x 2.
    const float hx = size.x * 0.5f - radius, hz = size.y * 0.5f - radius;
    std::vector<Vec3> pts;
    const int seg = radius > 0 ? 5 : 0;
    const Vec2 corners[4] = {{hx, hz}, {-hx, hz}, {-hx, -hz}, {hx, -hz}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= seg; ++i) {
            // Corner k covers the quarter turn from k * 90 degrees, so the corners must stay in
            // this order to give one convex outline: 24 points when rounded, 4 when square.
            const float t = k * kPi * 0.5f + (seg ? kPi * 0.5f * i / seg : 0);
            pts.emplace_back(c.x + corners[k].x + std::cos(t) * radius, c.y,
                             c.z + corners[k].y + std::sin(t) * radius);
        }
    }
    return pts;
}

}  // namespace

void WorldPainter::GroundRoundedRect(Vec3 c, Vec2 size, float radius, Rgba color) {
    Polygon(RoundedRectPoints(c, size, radius), color);
}

void WorldPainter::GroundRoundedRectOutline(Vec3 c, Vec2 size, float radius, float width, Rgba color) {
    std::vector<Vec3> pts = RoundedRectPoints(c, size, radius);
    // The line is open, so the first point is repeated to close it.
    pts.push_back(pts.front());
    Line(pts, width, color);
}

void WorldPainter::GroundEllipse(Vec3 c, Vec2 radii, Rgba color, int segments) {
    std::vector<Vec3> pts;
    for (int i = 0; i < segments; ++i) {
        const float t = 2 * kPi * i / segments;
        pts.emplace_back(c.x + std::cos(t) * radii.x, c.y, c.z + std::sin(t) * radii.y);
    }
    Polygon(pts, color);
}

void WorldPainter::GroundShadow(Vec3 c, Vec2 radii, float strength) {
    const float feather = list_.feather;
    // The feather belongs to the shared list, so it is put back after the ellipse. At 100 pixels
    // per unit a radius of 0.4 gives 10 pixels.
    list_.feather = std::max(2.0f, view_.PixelsPerUnit(c) * radii.x * 0.25f);
    GroundEllipse(c, radii * 0.85f,
                  Rgba{40, 60, 30, 255}.WithAlpha(0.22f * std::clamp(strength, 0.0f, 1.0f)));
    list_.feather = feather;
}

void WorldPainter::GroundRing(Vec3 c, float radius, float width, Rgba color, int segments) {
    std::vector<Vec3> pts;
    // Runs one step further than the ellipse, to bring the line back to its start.
    for (int i = 0; i <= segments; ++i) {
        const float t = 2 * kPi * i / segments;
        pts.emplace_back(c.x + std::cos(t) * radius, c.y, c.z + std::sin(t) * radius);
    }
    Line(pts, width, color);
}

void WorldPainter::Cuboid(Vec3 c, Vec3 size, engine::Quat rot, Rgba color, bool top) {
    const Vec3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return c + rot * Vec3(x * h.x, y * h.y, z * h.z); };
    const Vec3 nx = rot * Vec3(1, 0, 0), ny = rot * Vec3(0, 1, 0), nz = rot * Vec3(0, 0, 1);
    // Culling leaves at most three faces of a convex box, which never overlap on screen, so their
    // order is free.
    Face({P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1)}, nz, color);
    Face({P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1)}, -nz, color);
    Face({P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1)}, nx, color);
    Face({P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1)}, -nx, color);
    if (top)
        Face({P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1)}, ny, color);
}

void WorldPainter::Line(const std::vector<Vec3>& pts, float width, Rgba color) {
    if (pts.size() < 2 || !Visible(pts))
        return;
    // One width serves the whole line, measured at its middle point: 0.05 units at 120 pixels per
    // unit is 6 pixels.
    const float px = width * view_.PixelsPerUnit(pts[pts.size() / 2]);
    list_.Polyline(Project(pts), std::max(1.0f, px), color);
}

}  // namespace app
