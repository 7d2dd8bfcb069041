// Edge functions on a grid of half pixels, as SDL 2's software renderer sets them up: corners are cut to
// whole pixels, a pixel is in when its centre is on the inner side of all three edges, and an edge
// that is not a top or left one leaves the centres lying on it out. Instead of testing every pixel of
// the bounding box, each row's first and last inside pixel are solved for from the three edge values,
// exactly (whole numbers throughout), and a colour channel that differs between the corners steps along
// the row as a quotient and remainder, which gives the same whole-number division at every pixel.
#include "app/render/triangle_rasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace app {

namespace {

using Wide = std::int64_t;

/// A corner on the grid of half pixels: cut to a whole pixel first (toward zero, as SDL casts).
struct GridPoint {
    Wide x = 0, y = 0;
};

GridPoint OnGrid(SDL_FPoint p) {
    // Far outside any canvas the value only needs to stay far outside, without overflowing the cast.
    constexpr float kFar = float(1 << 28);
    return {Wide(int(std::clamp(p.x, -kFar, kFar))) * 2, Wide(int(std::clamp(p.y, -kFar, kFar))) * 2};
}

/// AB x AC.
Wide Cross(GridPoint a, GridPoint b, Wide cx, Wide cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

/// True when the edge a -> b is a top or a left edge of a triangle of this winding: the centres on
/// it belong to this triangle and not to its neighbour across the edge.
bool TopLeft(GridPoint a, GridPoint b, bool clockwise) {
    if (clockwise)
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

bool Intersect(SDL_Rect& r, const SDL_Rect& with) {
    const int x0 = std::max(r.x, with.x), y0 = std::max(r.y, with.y);
    const int x1 = std::min(r.x + r.w, with.x + with.w), y1 = std::min(r.y + r.h, with.y + with.h);
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return r.w > 0 && r.h > 0;
}

/// n / d rounded down, for d > 0.
Wide FloorDiv(Wide n, Wide d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

/// One edge: its value at the row's first pixel, its step per pixel, and its fill-rule bias.
struct Edge {
    Wide value = 0, step = 0, bias = 0;

    /// Narrows [lo, hi] to the x where value + x * step + bias >= 0.
    void Narrow(Wide& lo, Wide& hi) const {
        const Wide v = value + bias;
        if (step == 0) {
            if (v < 0)
                hi = lo - 1;
        } else if (step > 0) {
            if (v < 0)
                lo = std::max(lo, -FloorDiv(v, step));
        } else if (v < 0) {
            hi = lo - 1;
        } else {
            hi = std::min(hi, v / -step);
        }
    }
};

std::uint32_t Pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

/// n pixels of one colour, written or blended.
void FillSpan(std::uint32_t* out, int n, std::uint32_t color, bool blend) {
    if (!blend || (color >> 24) == 255) {
        std::fill(out, out + n, color);
    } else {
        for (int i = 0; i < n; ++i)
            out[i] = TriangleRasterizer::Blend(color, out[i]);
    }
}

/// A colour channel along a row: the whole-number quotient of its weighted sum by the area, stepped.
/// Left uninitialised where made (every field is set before it is read): zeroing four of them per
/// triangle showed in the filler's time.
struct Channel {
    int shift;           // where it goes in the pixel
    Wide c[3];           // its value at the three corners
    Wide quotientStep;   // per pixel, rounded down
    Wide remainderStep;  // in [0, area)
    Wide quotient, remainder;
};

}  // namespace

PixelCanvas PixelCanvas::Of(SDL_Surface* surface) {
    PixelCanvas c;
    c.pixels = static_cast<std::uint32_t*>(surface->pixels);
    c.pitch = surface->pitch / 4;
    c.width = surface->w;
    c.height = surface->h;
    c.clip = surface->clip_rect;
    return c;
}

void TriangleRasterizer::FillTriangle(PixelCanvas& canvas, const SDL_Vertex& va, const SDL_Vertex& vb,
                                      const SDL_Vertex& vc, bool blend) {
    const GridPoint p0 = OnGrid(va.position), p1 = OnGrid(vb.position), p2 = OnGrid(vc.position);
    Wide area = Cross(p0, p1, p2.x, p2.y);
    if (area == 0)
        return;
    const SDL_Color col[3] = {va.color, vb.color, vc.color};
    auto same = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    const bool uniform = same(col[0], col[1]) && same(col[1], col[2]);
    if (blend && uniform && col[0].a == 0)
        return;  // blends to what is there

    const Wide minX = std::min({p0.x, p1.x, p2.x}), maxX = std::max({p0.x, p1.x, p2.x});
    const Wide minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
    SDL_Rect box{int(minX / 2), int(minY / 2), int((maxX - minX) / 2), int((maxY - minY) / 2)};
    if (!Intersect(box, {0, 0, canvas.width, canvas.height}) || !Intersect(box, canvas.clip))
        return;

    const bool clockwise = area > 0;
    const Wide sign = clockwise ? 1 : -1;
    area = area * sign;
    // Steps of the three edge values per pixel along a row and per row, and their values at the centre
    // of the box's first pixel.
    const Wide stepX[3] = {(p1.y - p2.y) * 2 * sign, (p2.y - p0.y) * 2 * sign, (p0.y - p1.y) * 2 * sign};
    const Wide stepY[3] = {(p2.x - p1.x) * 2 * sign, (p0.x - p2.x) * 2 * sign, (p1.x - p0.x) * 2 * sign};
    const Wide cx = Wide(box.x) * 2 + 1, cy = Wide(box.y) * 2 + 1;
    const Wide start[3] = {Cross(p1, p2, cx, cy), Cross(p2, p0, cx, cy), Cross(p0, p1, cx, cy)};
    const bool topLeft[3] = {TopLeft(p1, p2, clockwise), TopLeft(p2, p0, clockwise),
                             TopLeft(p0, p1, clockwise)};
    Edge edges[3];
    for (int e = 0; e < 3; ++e) {
        edges[e].value = start[e] * sign;
        edges[e].step = stepX[e];
        edges[e].bias = topLeft[e] ? 0 : -1;
    }

    // Channels equal at all three corners stay that value everywhere (the three weights sum to the
    // area); the others are stepped.
    std::uint32_t fixed = 0;
    Channel varying[4];
    int nVarying = 0;
    {
        const Uint8 SDL_Color::*members[4] = {&SDL_Color::r, &SDL_Color::g, &SDL_Color::b, &SDL_Color::a};
        const int shifts[4] = {16, 8, 0, 24};
        for (int k = 0; k < 4; ++k) {
            const Uint8 v0 = col[0].*members[k], v1 = col[1].*members[k], v2 = col[2].*members[k];
            if (v0 == v1 && v1 == v2) {
                fixed |= std::uint32_t(v0) << shifts[k];
                continue;
            }
            Channel& ch = varying[nVarying++];
            ch.shift = shifts[k];
            ch.c[0] = v0;
            ch.c[1] = v1;
            ch.c[2] = v2;
            const Wide step = stepX[0] * v0 + stepX[1] * v1 + stepX[2] * v2;
            ch.quotientStep = FloorDiv(step, area);
            ch.remainderStep = step - ch.quotientStep * area;
        }
    }

    for (int y = 0; y < box.h; ++y) {
        Wide lo = 0, hi = box.w - 1;
        for (const Edge& edge : edges)
            edge.Narrow(lo, hi);
        if (lo <= hi) {
            std::uint32_t* out =
                canvas.pixels + std::size_t(box.y + y) * std::size_t(canvas.pitch) + std::size_t(box.x + lo);
            const int n = int(hi - lo + 1);
            if (nVarying == 0) {
                FillSpan(out, n, fixed, blend);
            } else {
                for (int k = 0; k < nVarying; ++k) {
                    Channel& ch = varying[k];
                    Wide sum = 0;
                    for (int e = 0; e < 3; ++e)
                        sum += (edges[e].value + lo * stepX[e]) * ch.c[e];
                    ch.quotient = sum / area;  // not negative inside
                    ch.remainder = sum - ch.quotient * area;
                }
                for (int i = 0; i < n; ++i) {
                    std::uint32_t px = fixed;
                    for (int k = 0; k < nVarying; ++k) {
                        Channel& ch = varying[k];
                        px |= std::uint32_t(ch.quotient) << ch.shift;
                        ch.quotient += ch.quotientStep;
                        ch.remainder += ch.remainderStep;
                        if (ch.remainder >= area) {
                            ch.remainder -= area;
                            ++ch.quotient;
                        }
                    }
                    out[i] = blend ? Blend(px, out[i]) : px;
                }
            }
        }
        for (int e = 0; e < 3; ++e)
            edges[e].value += stepY[e];
    }
}

void TriangleRasterizer::FillRect(PixelCanvas& canvas, SDL_FRect rect, SDL_Color color) {
    SDL_Rect r{int(rect.x), int(rect.y), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
    if (!Intersect(r, {0, 0, canvas.width, canvas.height}) || !Intersect(r, canvas.clip))
        return;
    // The software renderer's blended fill: the colour taken by its alpha, what is there by the rest,
    // each divided by 255 and rounded down.
    const unsigned a = color.a, ia = 255 - a;
    const unsigned sr = color.r * a / 255, sg = color.g * a / 255, sb = color.b * a / 255;
#if defined(__SSE2__)
    // Four pixels a round, their channels widened to 16 bits. For 0 <= v <= 255 * 255,
    // (v + 1 + (v >> 8)) >> 8 is v / 255 rounded down, without a division.
    const __m128i weight = _mm_set1_epi16(short(ia)), one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
    const __m128i add =
        _mm_setr_epi16(short(sb), short(sg), short(sr), short(a), short(sb), short(sg), short(sr), short(a));
    auto part = [&](__m128i channels) {
        const __m128i v = _mm_mullo_epi16(channels, weight);
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
        return _mm_add_epi16(q, add);
    };
#endif
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* out = canvas.pixels + std::size_t(y) * std::size_t(canvas.pitch);
        int x = r.x;
#if defined(__SSE2__)
        for (; x + 4 <= r.x + r.w; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(out + x);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i low = part(_mm_unpacklo_epi8(d, zero)), high = part(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(at, _mm_packus_epi16(low, high));
        }
#endif
        for (; x < r.x + r.w; ++x) {
            const std::uint32_t d = out[x];
            out[x] = Pack(ia * ((d >> 16) & 255) / 255 + sr, ia * ((d >> 8) & 255) / 255 + sg,
                          ia * (d & 255) / 255 + sb, ia * (d >> 24) / 255 + a);
        }
    }
}

bool TriangleRasterizer::FillFan(PixelCanvas& canvas, const std::vector<SDL_Vertex>& v,
                                 const std::vector<int>& fan, bool blend) {
    // The triangles (apex, c[i], c[i + 1]) of one colour cover a convex outline exactly once when they
    // all turn the same way and so does the outline, once around: every centre inside is in exactly one
    // of them (centres on a shared edge go to one side by the fill rule, and no centre is a corner), and
    // a centre on the outline is in when its edge keeps it. So each row is one span between the two
    // outline edges that cross it, with the fill rule of their triangles.
    const int n = int(fan.size());
    thread_local std::vector<GridPoint> g;
    g.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        g[i] = OnGrid(v[fan[i]].position);
    Wide turn = 0;
    for (int i = 1; i + 1 < n; ++i) {
        const Wide a = Cross(g[0], g[i], g[i + 1].x, g[i + 1].y);
        if (a == 0 || (turn != 0 && (a > 0) != (turn > 0)))
            return false;
        turn = a;
    }
    const bool clockwise = turn > 0;
    int dySigns = 0, lastSign = 0, firstSign = 0;
    for (int i = 0; i < n; ++i) {
        const GridPoint a = g[i], b = g[(i + 1) % n], c = g[(i + 2) % n];
        const Wide t = Cross(a, b, c.x, c.y);
        if (t != 0 && (t > 0) != clockwise)
            return false;
        const int sgn = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
        if (sgn != 0) {
            if (lastSign != 0 && sgn != lastSign)
                ++dySigns;
            if (firstSign == 0)
                firstSign = sgn;
            lastSign = sgn;
        }
    }
    if (lastSign != firstSign)
        ++dySigns;
    if (dySigns != 2)
        return false;  // winds around more than once

    const SDL_Color col = v[fan[0]].color;
    const std::uint32_t color = Pack(col.r, col.g, col.b, col.a);
    if (blend && col.a == 0)
        return true;
    Wide minX = g[0].x, maxX = g[0].x, minY = g[0].y, maxY = g[0].y;
    for (const GridPoint& p : g) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    SDL_Rect box{int(minX / 2), int(minY / 2), int((maxX - minX) / 2), int((maxY - minY) / 2)};
    if (!Intersect(box, {0, 0, canvas.width, canvas.height}) || !Intersect(box, canvas.clip))
        return true;
    thread_local std::vector<Wide> lo, hi;
    lo.assign(std::size_t(box.h), 0);
    hi.assign(std::size_t(box.h), box.w - 1);
    const Wide sign = clockwise ? 1 : -1;
    const Wide cx = Wide(box.x) * 2 + 1;
    for (int i = 0; i < n; ++i) {
        const GridPoint a = g[i], b = g[(i + 1) % n];
        if (a.y == b.y)
            continue;  // crosses no centre row
        // The rows whose centres it crosses, within the box.
        const int first = std::max(int(std::min(a.y, b.y) / 2), box.y);
        const int last = std::min(int(std::max(a.y, b.y) / 2) - 1, box.y + box.h - 1);
        Edge edge;
        edge.step = (a.y - b.y) * 2 * sign;
        edge.bias = TopLeft(a, b, clockwise) ? 0 : -1;
        edge.value = Cross(a, b, cx, Wide(first) * 2 + 1) * sign;
        const Wide stepY = (b.x - a.x) * 2 * sign;
        for (int y = first; y <= last; ++y) {
            edge.Narrow(lo[y - box.y], hi[y - box.y]);
            edge.value += stepY;
        }
    }
    for (int y = 0; y < box.h; ++y) {
        if (lo[y] <= hi[y]) {
            std::uint32_t* out = canvas.pixels + std::size_t(box.y + y) * std::size_t(canvas.pitch) +
                                 std::size_t(box.x + lo[y]);
            FillSpan(out, int(hi[y] - lo[y] + 1), color, blend);
        }
    }
    return true;
}

void TriangleRasterizer::DrawRun(const DrawList& list, std::size_t first, std::size_t end, bool blend,
                                 PixelCanvas& canvas) {
    const std::vector<SDL_Vertex>& v = list.vertices();
    const std::vector<int>& idx = list.indices();
    auto colorOf = [&v](int k) {
        std::uint32_t c = 0;
        std::memcpy(&c, &v[k].color, sizeof c);
        return c;
    };
    // Consecutive triangles of one colour around one corner (the inside of every convex shape) are
    // gathered and filled as one outline: far fewer rows to set up than triangle by triangle.
    thread_local std::vector<int> fan;  // the apex, then the outline's corners in order
    fan.clear();
    auto flushFan = [&] {
        if (fan.size() >= 4 && FillFan(canvas, v, fan, blend)) {
            fan.clear();
            return;
        }
        for (std::size_t i = 1; i + 1 < fan.size(); ++i)
            FillTriangle(canvas, v[fan[0]], v[fan[i]], v[fan[i + 1]], blend);
        fan.clear();
    };
    auto fill = [&](const int t[3]) {
        const std::uint32_t c = colorOf(t[0]);
        const bool uniform = c == colorOf(t[1]) && c == colorOf(t[2]);
        if (uniform && !fan.empty() && t[0] == fan[0] && t[1] == fan.back() && c == colorOf(fan[0])) {
            fan.push_back(t[2]);
            return;
        }
        flushFan();
        if (uniform)
            fan.assign({t[0], t[1], t[2]});
        else
            FillTriangle(canvas, v[t[0]], v[t[1]], v[t[2]], blend);
    };
    // SDL's software renderer looks at each triangle with the one before it: two that share two
    // corners and make an upright rectangle of one colour are filled as that rectangle.
    int prev[3] = {-1, -1, -1};
    for (std::size_t i = first; i < end; i += 3) {
        const int k[3] = {idx[i], idx[i + 1], idx[i + 2]};
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        int shared = 0;
        for (int p : prev)
            shared += p == k[0] || p == k[1] || p == k[2];
        bool quad = shared == 2;
        int A = -1, B = -1, C = -1, C2 = -1;
        if (quad) {
            const SDL_FPoint q0 = v[k[0]].position, q1 = v[k[1]].position, q2 = v[k[2]].position;
            if (q0.x <= q1.x && q0.y <= q1.y)
                A = q0.x <= q2.x && q0.y <= q2.y ? k[0] : k[2];
            else
                A = q1.x <= q2.x && q1.y <= q2.y ? k[1] : k[2];
            if (q0.x >= q1.x && q0.y >= q1.y)
                B = q0.x >= q2.x && q0.y >= q2.y ? k[0] : k[2];
            else
                B = q1.x >= q2.x && q1.y >= q2.y ? k[1] : k[2];
            C = k[0] != A && k[0] != B ? k[0] : (k[1] != A && k[1] != B ? k[1] : k[2]);
            C2 = prev[0] != A && prev[0] != B ? prev[0] : (prev[1] != A && prev[1] != B ? prev[1] : prev[2]);
            const SDL_FPoint a = v[A].position, b = v[B].position;
            auto upright = [&](SDL_FPoint c) {
                return (a.x == c.x && b.y == c.y) || (a.y == c.y && b.x == c.x);
            };
            quad = upright(v[C].position) && upright(v[C2].position);
        }
        if (quad) {
            const std::uint32_t c = colorOf(A);
            quad = c == colorOf(B) && c == colorOf(C) && c == colorOf(C2);
        }
        if (quad) {
            const SDL_FPoint a = v[A].position, b = v[B].position;
            const SDL_FRect rect{a.x, a.y, b.x - a.x, b.y - a.y};
            flushFan();
            if (rect.w != 0.0f && rect.h != 0.0f)
                FillRect(canvas, rect, v[k[0]].color);
            prev[0] = -1;
        } else {
            fill(prev);
            std::copy(k, k + 3, prev);
        }
    }
    if (prev[0] != -1)
        fill(prev);
    flushFan();
}

void TriangleRasterizer::Draw(const DrawList& list, PixelCanvas& canvas) {
    const std::vector<SDL_Vertex>& v = list.vertices();
    const std::vector<int>& idx = list.indices();
    // The same runs as DrawList::Flush: opaque triangles are written, the rest blended.
    auto opaque = [&](std::size_t t) {
        return v[idx[t]].color.a == 255 && v[idx[t + 1]].color.a == 255 && v[idx[t + 2]].color.a == 255;
    };
    std::size_t start = 0;
    while (start + 3 <= idx.size()) {
        const bool solid = opaque(start);
        std::size_t end = start + 3;
        while (end + 3 <= idx.size() && opaque(end) == solid)
            end += 3;
        DrawRun(list, start, end, !solid, canvas);
        start = end;
    }
}

}  // namespace app
