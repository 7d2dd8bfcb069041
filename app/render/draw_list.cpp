// Tessellation of the 2-D shapes. Every filled convex shape is a triangle fan plus, when feathering, a
// strip between the edge and a copy of it pushed out along the corner normals with alpha 0.
#include "app/render/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "app/render/fog_rows.hpp"
#include "app/render/software_target.hpp"
#include "app/render/triangle_rasterizer.hpp"

namespace app {

using engine::Vec2;

namespace {

// Turns 2-D shapes into coloured triangles, collects them and draws them in one go. Most shapes
// become a list of points for the convex polygon, outlines become one quad per segment, and
// gradients and soft circles write their triangles themselves. All of them add corners through one
// method that applies offset, tint and fog. Three indices make a triangle, and their order is the
// painting order. Flushing draws the batch and empties it, so the list can be filled again.
constexpr float kPi = 3.14159265358979f;

// Clamping comes first, so values outside 0 to 1 cannot wrap round in the byte; 0.5 becomes 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Rgba Rgba::From(const engine::Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Factors up to 1 darken towards black, factors above 1 move towards white, which is reached at 2.
// A channel of 200 gives 100 at 0.5 and 214 at 1.25.
Rgba Rgba::Shade(float f) const {
    auto ch = [f](Uint8 v) {
        const float x = v / 255.0f;
        return ToByte(f <= 1.0f ? x * f : x + (1.0f - x) * (f - 1.0f));
    };
    return {ch(r), ch(g), ch(b), a};
}

// Adding 127 before the division rounds to the nearest value, and 255 leaves a channel as it is.
// The alpha of the other colour is ignored.
Rgba Rgba::Modulate(Rgba o) const {
    auto m = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((unsigned(x) * unsigned(y) + 127) / 255); };
    return {m(r, o.r), m(g, o.g), m(b, o.b), a};
}

// Scales the present alpha instead of replacing it: 128 with 0.5 gives 64.
Rgba Rgba::WithAlpha(float alpha) const {
    return {r, g, b, ToByte(alpha * (a / 255.0f))};
}

Rgba Rgba::Mix(Rgba o, float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // The bytes are promoted to int, so the difference may be negative: from 200 to 100 at 0.25
    // gives 175.
    auto m = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
    return {m(r, o.r), m(g, o.g), m(b, o.b), m(a, o.a)};
}

// Drops the geometry only; offset, tint, fog and feather stay set for the next shapes.
void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawList::Flush(SDL_Renderer* renderer) {
    // Corners without a triangle draw nothing but must still go, or they would pile up in the next
    // batch.
    if (indices_.empty()) {
        Clear();
        return;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    // On SDL's software renderer the game's own filler draws the batch straight into the window's
    // pixels: the same pixels as SDL_RenderGeometry gives, without its scratch surface per blended
    // triangle.
    PixelCanvas canvas;
    // The software target is opened only if the first two conditions hold; if any of the three
    // fails, the batch goes through SDL below.
    if (ownFiller && mode == SDL_BLENDMODE_BLEND && SoftwareTarget::Open(renderer, canvas)) {
        TriangleRasterizer::Draw(*this, canvas);
        Clear();
        return;
    }
    // Runs of opaque triangles go without blending: the same pixels, but SDL's software rasteriser
    // then writes them straight out instead of through a blended scratch surface per triangle.
    auto opaque = [this](std::size_t t) {
        // All three corners must be opaque, since alpha is interpolated between them and one clear
        // corner makes part of the triangle translucent.
        return vertices_[indices_[t]].color.a == 255 && vertices_[indices_[t + 1]].color.a == 255 &&
               vertices_[indices_[t + 2]].color.a == 255;
    };
    std::size_t start = 0;
    while (start < indices_.size()) {
        const bool solid = mode == SDL_BLENDMODE_BLEND && opaque(start);
        std::size_t end = start + 3;
        // Extends the run while the next triangle is of the same sort, which keeps the painting
        // order. Two opaque, one translucent and one opaque triangle make three calls with 6, 3
        // and 3 indices. In other blend modes the whole batch is a single run.
        while (end < indices_.size() && (mode == SDL_BLENDMODE_BLEND && opaque(end)) == solid)
            end += 3;
        SDL_SetRenderDrawBlendMode(renderer, solid ? SDL_BLENDMODE_NONE : mode);
        // Indices count from the start of the vertex array, so each run passes the whole array and
        // only the index range changes.
        SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data() + start, static_cast<int>(end - start));
        start = end;
    }
    // The renderer gets back the mode it had, as the last run may have switched blending off.
    SDL_SetRenderDrawBlendMode(renderer, mode);
    Clear();
}

// Moves only corners already in the list, whereas the offset acts on those added later. Fog was
// mixed into the colours on adding and is not worked out again.
void DrawList::Translate(Vec2 by) {
    for (SDL_Vertex& v : vertices_) {
        v.position.x += by.x;
        v.position.y += by.y;
    }
}

// Goes through the indices, so corners that no triangle uses do not count, while the clear feather
// corners do. With no triangles it returns false and leaves both outputs untouched.
bool DrawList::Bounds(Vec2& min, Vec2& max) const {
    if (indices_.empty())
        return false;
    // Starting from a real corner matters: starting from zero would pull the screen origin into
    // the box.
    min = max = Vec2(vertices_[indices_[0]].position.x, vertices_[indices_[0]].position.y);
    for (int i : indices_) {
        const SDL_FPoint p = vertices_[i].position;
        min = glm::min(min, Vec2(p.x, p.y));
        max = glm::max(max, Vec2(p.x, p.y));
    }
    return true;
}

// The offset is added first because the fog is looked up at the final height on screen, and the
// tint comes before the fog so that the fog keeps its own colour. Returns the index of the new
// corner.
int DrawList::Vertex(Vec2 p, Rgba c) {
    p += offset;
    if (tint.r != 255 || tint.g != 255 || tint.b != 255)
        c = c.Modulate(tint);
    if (fog)
        c = fog->Over(c, fog->AlphaAt(p.y));
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = {c.r, c.g, c.b, c.a};
    v.tex_coord = {0, 0};
    vertices_.push_back(v);
    return static_cast<int>(vertices_.size()) - 1;
}

// Grows with the square root of the radius: 16 gives 20 segments and 100 gives 50. Radii up to 4
// stay at 10, and 72 is reached near 207.
int DrawList::SegmentsFor(float radius) {
    return std::clamp(static_cast<int>(std::sqrt(std::max(radius, 1.0f)) * 5.0f), 10, 72);
}

void DrawList::Triangle(Vec2 a, Vec2 b, Vec2 c, Rgba color) {
    ConvexPolygon({a, b, c}, color);
}

// The points must form a convex outline in order, as the fan from the first point would spill
// outside any other shape. Fewer than three points, a clear colour or almost no area draw nothing.
void DrawList::ConvexPolygon(const std::vector<Vec2>& pts, Rgba color) {
    const int n = static_cast<int>(pts.size());
    if (n < 3 || color.a == 0)
        return;
    // Signed area tells the winding, so the rim is always pushed outward.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 1e-4f)
        return;
    const float outward = area > 0 ? -1.0f : 1.0f;
    const int base = static_cast<int>(vertices_.size());
    for (const Vec2& p : pts)
        Vertex(p, color);
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    if (feather <= 0)
        return;
    // Keeps red, green and blue, so the edge fades out without drifting towards black.
    const Rgba clear = color.WithAlpha(0);
    const int rim = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        const Vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        auto normal = [outward](Vec2 a, Vec2 b) {
            Vec2 d = b - a;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // Two equal neighbouring points have no direction; a zero normal leaves the corner to
            // its other edge.
            if (len < 1e-6f)
                return Vec2(0, 0);
            d /= len;
            return Vec2(d.y, -d.x) * outward;
        };
        Vec2 nrm = normal(prev, cur) + normal(cur, next);
        const float len = std::sqrt(nrm.x * nrm.x + nrm.y * nrm.y);
        nrm = len > 1e-6f ? nrm / len : Vec2(0, 0);
        Vertex(cur + nrm * feather, clear);
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Two triangles join each edge to its feathered copy, and the modulo closes the strip at
        // the last point.
        indices_.insert(indices_.end(), {base + i, base + j, rim + j, base + i, rim + j, rim + i});
    }
}

// Needs one colour per point, otherwise nothing is drawn. The edges are not feathered.
void DrawList::GradientPolygon(const std::vector<Vec2>& pts, const std::vector<Rgba>& colors) {
    const int n = static_cast<int>(pts.size());
    if (n < 3 || colors.size() != pts.size())
        return;
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i)
        Vertex(pts[i], colors[i]);
    for (int i = 1; i + 1 < n; ++i)
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

void DrawList::Ellipse(Vec2 c, Vec2 radii, float angle, Rgba color, int segments) {
    if (radii.x <= 0.05f || radii.y <= 0.05f)
        return;
    // Zero or less means automatic, chosen by the larger radius so that the long side stays smooth
    // too.
    if (segments <= 0)
        segments = SegmentsFor(std::max(radii.x, radii.y));
    const float ca = std::cos(angle), sa = std::sin(angle);
    std::vector<Vec2> pts;
    pts.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const float t = 2.0f * kPi * i / segments;
        const Vec2 p(std::cos(t) * radii.x, std::sin(t) * radii.y);
        // The point is turned about the origin first and then moved to the centre; the other way
        // round the whole ellipse would swing about the screen corner.
        pts.emplace_back(c.x + p.x * ca - p.y * sa, c.y + p.x * sa + p.y * ca);
    }
    ConvexPolygon(pts, color);
}

void DrawList::Circle(Vec2 c, float r, Rgba color, int segments) {
    Ellipse(c, Vec2(r, r), 0.0f, color, segments);
}

void DrawList::SoftCircle(Vec2 c, float r, Rgba color, float hardness) {
    if (r <= 0.1f || color.a == 0)
        return;
    const int seg = SegmentsFor(r);
    // The solid part ends at 0.95 of the radius at most, so some fade always remains. Radius 20
    // with hardness 0.5 is solid up to 10 and clear at 20.
    const float inner = r * std::clamp(hardness, 0.0f, 0.95f);
    const Rgba clear = color.WithAlpha(0);
    const int centre = Vertex(c, color);
    const int ring0 = static_cast<int>(vertices_.size());
    for (int i = 0; i < seg; ++i) {
        const float t = 2.0f * kPi * i / seg;
        Vertex(c + Vec2(std::cos(t), std::sin(t)) * inner, color);
    }
    const int ring1 = static_cast<int>(vertices_.size());
    for (int i = 0; i < seg; ++i) {
        const float t = 2.0f * kPi * i / seg;
        Vertex(c + Vec2(std::cos(t), std::sin(t)) * r, clear);
    }
    for (int i = 0; i < seg; ++i) {
        const int j = (i + 1) % seg;
        indices_.insert(indices_.end(), {centre, ring0 + i, ring0 + j});
        indices_.insert(indices_.end(), {ring0 + i, ring0 + j, ring1 + j, ring0 + i, ring1 + j, ring1 + i});
    }
}

std::vector<Vec2> DrawList::RoundedRectPoints(SDL_FRect rc, float radius) {
    // A radius beyond half the shorter side is cut to that half, which turns the rectangle into a
    // pill.
    radius = std::clamp(radius, 0.0f, std::min(rc.w, rc.h) * 0.5f);
    std::vector<Vec2> pts;
    if (radius < 0.5f) {
        return {{rc.x, rc.y}, {rc.x + rc.w, rc.y}, {rc.x + rc.w, rc.y + rc.h}, {rc.x, rc.y + rc.h}};
    }
    // Segments per quarter circle: a radius of 16 gives 20 / 4 = 5, so 6 points per corner and 24
    // in all.
    const int seg = std::max(3, SegmentsFor(radius) / 4);
    const Vec2 centres[4] = {{rc.x + rc.w - radius, rc.y + radius},
                             {rc.x + rc.w - radius, rc.y + rc.h - radius},
                             {rc.x + radius, rc.y + rc.h - radius},
                             {rc.x + radius, rc.y + radius}};
    // The centres run clockwise from the top right, in step with the start angle that grows by a
    // quarter turn; in another order the outline would cross itself. In a pill neighbouring arcs
    // meet in equal points, which the polygon and line code tolerate.
    for (int k = 0; k < 4; ++k) {
        const float start = -kPi * 0.5f + k * kPi * 0.5f;
        for (int i = 0; i <= seg; ++i) {
            const float t = start + (kPi * 0.5f) * i / seg;
            pts.emplace_back(centres[k] + Vec2(std::cos(t), std::sin(t)) * radius);
        }
    }
    return pts;
}

void DrawList::RoundedRect(SDL_FRect rc, float radius, Rgba color) {
    if (rc.w <= 0 || rc.h <= 0)
        return;
    ConvexPolygon(RoundedRectPoints(rc, radius), color);
}

// The line is centred on the edge, so half its thickness lies outside the rectangle.
void DrawList::RoundedRectOutline(SDL_FRect rc, float radius, float thickness, Rgba color) {
    Polyline(RoundedRectPoints(rc, radius), thickness, color, true);
}

void DrawList::VerticalGradient(SDL_FRect rc, Rgba top, Rgba bottom) {
    GradientPolygon({{rc.x, rc.y}, {rc.x + rc.w, rc.y}, {rc.x + rc.w, rc.y + rc.h}, {rc.x, rc.y + rc.h}},
                    {top, top, bottom, bottom});
}

void DrawList::Ring(Vec2 c, float r, float thickness, Rgba color, int segments) {
    if (segments <= 0)
        segments = SegmentsFor(r);
    std::vector<Vec2> pts;
    for (int i = 0; i < segments; ++i) {
        const float t = 2.0f * kPi * i / segments;
        pts.emplace_back(c + Vec2(std::cos(t), std::sin(t)) * r);
    }
    Polyline(pts, thickness, color, true);
}

void DrawList::Polyline(const std::vector<Vec2>& pts, float width, Rgba color, bool closed) {
    const int n = static_cast<int>(pts.size());
    if (n < 2 || width <= 0)
        return;
    const float h = width * 0.5f;
    // A closed line has one more segment, from the last point back to the first.
    const int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len < 1e-4f)
            continue;
        d /= len;
        const Vec2 nrm(-d.y * h, d.x * h);
        ConvexPolygon({a + nrm, b + nrm, b - nrm, a - nrm}, color);
    }
    // Round joints and caps; small discs hide the gaps between segments.
    if (width >= 3.0f) {
        // The discs have the radius of half the width and sit on the end points too, so an open
        // line reaches that much further at both ends. At width 4 the radius is 2 and the disc
        // gets the minimum of 8 segments.
        for (int i = 0; i < n; ++i)
            Circle(pts[i], h, color, std::max(8, SegmentsFor(h) / 2));
    }
}

}  // namespace app
