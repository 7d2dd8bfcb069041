// The game's triangle filler: triangles that share edges cover every pixel once, each triangle covers
// the pixels and takes the colours a plain per-pixel test gives, and whole batches of the game's shapes
// come out as SDL's software renderer draws them (the look of a piece must not change with the filler).
#include "app/render/triangle_rasterizer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 64;

/// A canvas over its own pixels, all set to `fill`.
struct Pixels {
    explicit Pixels(std::uint32_t fill = 0) : data(kSize * kSize, fill) {
        canvas.pixels = data.data();
        canvas.pitch = kSize;
        canvas.width = canvas.height = kSize;
        canvas.clip = {0, 0, kSize, kSize};
    }
    std::vector<std::uint32_t> data;
    app::PixelCanvas canvas;
};

SDL_Vertex At(float x, float y, SDL_Color c = {255, 255, 255, 255}) {
    return {{x, y}, c, {0, 0}};
}

/// Whether the centre of pixel (px, py) is in the triangle by the rule written out plainly: corners cut
/// to whole pixels, inside or on an edge, and on an edge only when that edge is a top or a left one.
/// Returns the three edge weights (summing to the doubled area) when it is.
bool Covers(const SDL_Vertex t[3], int px, int py, long long w[3], long long& area) {
    long long x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = int(t[i].position.x);
        y[i] = int(t[i].position.y);
    }
    area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0)
        return false;
    const double cx = px + 0.5, cy = py + 0.5;
    const int s = area > 0 ? 1 : -1;
    for (int e = 0; e < 3; ++e) {
        const int a = (e + 1) % 3, b = (e + 2) % 3;  // the edge opposite corner e
        const double f = s * ((x[b] - x[a]) * (cy - y[a]) - (y[b] - y[a]) * (cx - x[a]));
        // Top edge: horizontal with the inside below; left edge: the inside to its right, going up.
        const long long dx = (x[b] - x[a]) * s, dy = (y[b] - y[a]) * s;
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        if (f < 0 || (f == 0 && !topLeft))
            return false;
        w[e] = static_cast<long long>(f * 4);  // on the grid of half pixels
    }
    area = area * s * 4;
    return true;
}

TEST(TriangleRasterizerTest, TrianglesSharingEdgesCoverEveryPixelOnce) {
    // Fans around a centre (how every round shape is cut) and quads cut along a diagonal, in both
    // windings, with corners off the pixel grid.
    struct Case {
        const char* name;
        std::vector<SDL_FPoint> ring;  // a convex outline, cut into a fan from its first corner
    };
    const std::vector<Case> cases = {
        {"square", {{4, 4}, {40, 4}, {40, 40}, {4, 40}}},
        {"slanted quad", {{10.3f, 2.7f}, {61.9f, 20.2f}, {50.5f, 60.1f}, {1.2f, 33.3f}}},
        {"counter-clockwise quad", {{1.2f, 33.3f}, {50.5f, 60.1f}, {61.9f, 20.2f}, {10.3f, 2.7f}}},
        {"octagon", {{20, 2}, {44, 2}, {62, 20}, {62, 44}, {44, 62}, {20, 62}, {2, 44}, {2, 20}}},
        {"thin sliver pair", {{0, 30}, {63, 31}, {63, 33}, {0, 32}}},
    };
    for (const Case& c : cases) {
        std::vector<int> count(kSize * kSize, 0);
        for (std::size_t i = 1; i + 1 < c.ring.size(); ++i) {
            Pixels one;
            const SDL_Vertex a = At(c.ring[0].x, c.ring[0].y), b = At(c.ring[i].x, c.ring[i].y),
                             d = At(c.ring[i + 1].x, c.ring[i + 1].y);
            app::TriangleRasterizer::FillTriangle(one.canvas, a, b, d, false);
            for (int p = 0; p < kSize * kSize; ++p)
                count[p] += one.data[p] != 0;
        }
        // Every pixel whose centre is inside the outline (corners cut to whole pixels) is covered exactly
        // once, the ones along the inner edges too; none outside is, and none on the outline twice.
        const std::size_t n = c.ring.size();
        double winding = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const SDL_FPoint a = c.ring[i], b = c.ring[(i + 1) % n];
            winding += int(a.x) * int(b.y) - int(b.x) * int(a.y);
        }
        for (int py = 0; py < kSize; ++py) {
            for (int px = 0; px < kSize; ++px) {
                bool inside = true, outside = false;
                for (std::size_t i = 0; i < n; ++i) {
                    const SDL_FPoint a = c.ring[i], b = c.ring[(i + 1) % n];
                    const double ax = int(a.x), ay = int(a.y), bx = int(b.x), by = int(b.y);
                    const double f = ((bx - ax) * (py + 0.5 - ay) - (by - ay) * (px + 0.5 - ax)) * winding;
                    inside = inside && f > 0;
                    outside = outside || f < 0;
                }
                const int covered = count[py * kSize + px];
                if (inside)
                    ASSERT_EQ(covered, 1) << c.name << " at " << px << "," << py;
                else if (outside)
                    ASSERT_EQ(covered, 0) << c.name << " at " << px << "," << py;
                else
                    ASSERT_LE(covered, 1) << c.name << " at " << px << "," << py;
            }
        }
    }
}

TEST(TriangleRasterizerTest, EachTriangleTakesThePixelsAndColoursOfAPlainPerPixelTest) {
    struct Case {
        const char* name;
        SDL_Vertex t[3];
        bool blend;
    };
    const SDL_Color red{230, 40, 30, 255}, clear{230, 40, 30, 0}, blue{20, 60, 250, 160},
        green{30, 200, 90, 90};
    const std::vector<Case> cases = {
        {"one colour, written", {At(3, 5, red), At(60, 12, red), At(22, 58, red)}, false},
        {"one colour, blended", {At(60, 12, blue), At(3, 5, blue), At(22, 58, blue)}, true},
        {"a feathered rim", {At(2.5f, 40.5f, red), At(61.5f, 38.2f, red), At(61.9f, 39.9f, clear)}, true},
        {"three colours", {At(5, 60, red), At(32, 1, blue), At(63, 63, green)}, true},
        {"partly outside", {At(-20, -10, blue), At(90, 20, green), At(10, 100, red)}, true},
        {"flat", {At(3, 3, red), At(30, 30, red), At(60, 60, red)}, false},
    };
    for (const Case& c : cases) {
        const std::uint32_t under = 0x80406080u;
        Pixels got(under);
        app::TriangleRasterizer::FillTriangle(got.canvas, c.t[0], c.t[1], c.t[2], c.blend);
        for (int py = 0; py < kSize; ++py) {
            for (int px = 0; px < kSize; ++px) {
                long long w[3], area = 0;
                std::uint32_t want = under;
                if (Covers(c.t, px, py, w, area)) {
                    auto channel = [&](Uint8 SDL_Color::*m) {
                        return std::uint32_t(
                            (w[0] * (c.t[0].color.*m) + w[1] * (c.t[1].color.*m) + w[2] * (c.t[2].color.*m)) /
                            area);
                    };
                    const std::uint32_t src = channel(&SDL_Color::a) << 24 | channel(&SDL_Color::r) << 16 |
                                              channel(&SDL_Color::g) << 8 | channel(&SDL_Color::b);
                    want = c.blend ? app::TriangleRasterizer::Blend(src, under) : src;
                }
                ASSERT_EQ(got.data[py * kSize + px], want) << c.name << " at " << px << "," << py;
            }
        }
    }
}

TEST(TriangleRasterizerTest, BlendRoundsAsSdlBlendsATriangle) {
    // Each channel: source * alpha / 256 + destination * (255 - alpha) / 256, each rounded down; the
    // alpha channel weighs the source by 255 / 256.
    struct Case {
        std::uint32_t src, dst, want;
    };
    const std::vector<Case> cases = {
        {0x80FF0000u, 0xFF0000FFu, 0xFD7F007Eu},  // half red over opaque blue: alpha falls short of 255
        {0x00123456u, 0xFFABCDEFu, 0xFFABCDEFu},  // clear leaves
        {0xFF123456u, 0x00ABCDEFu, 0xFF123456u},  // opaque replaces
        {0x40FFFFFFu, 0x00000000u, 0x3F3F3F3Fu},  // onto transparent black: premultiplied
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::TriangleRasterizer::Blend(c.src, c.dst), c.want)
            << std::hex << c.src << " over " << c.dst;
}

TEST(TriangleRasterizerTest, ABlendedRectangleComesOutAsSdlFillsOneAtEveryAlpha) {
    // Random pixels under a rectangle whose rows are not whole rounds of four, clipped on one side.
    std::mt19937 random(7);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_Rect clip{0, 0, 50, kSize};
    SDL_RenderSetClipRect(r, &clip);
    for (int alpha = 0; alpha <= 255; ++alpha) {
        Pixels p;
        for (std::uint32_t& px : p.data)
            px = random();
        for (int y = 0; y < kSize; ++y)
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, &p.data[y * kSize], kSize * 4);
        const SDL_Color c{Uint8(random()), Uint8(random()), Uint8(random()), Uint8(alpha)};
        const SDL_FRect rect{3, 5, 53, 40};
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &rect);
        SDL_RenderFlush(r);
        p.canvas.clip = clip;
        app::TriangleRasterizer::FillRect(p.canvas, rect, c);
        int differing = 0;
        for (int y = 0; y < kSize; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < kSize; ++x)
                differing += row[x] != p.data[y * kSize + x];
        }
        EXPECT_EQ(differing, 0) << "alpha " << alpha;
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

/// What `draw` leaves on a software renderer's 64 x 64 ARGB8888 target over a background of three
/// bands (opaque, translucent, clear), clipped by `clip`.
std::vector<std::uint32_t> OnSdl(const app::DrawList& list, SDL_Rect clip) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSize; ++x)
            row[x] = x < 20 ? 0xFF3060A0u : x < 40 ? 0x80F0DC78u : 0u;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(r, &clip);
    app::DrawList copy = list;
    copy.Flush(r);
    SDL_RenderFlush(r);
    std::vector<std::uint32_t> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        std::memcpy(&pixels[y * kSize], static_cast<Uint8*>(s->pixels) + y * s->pitch, kSize * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return pixels;
}

std::vector<std::uint32_t> OnRasterizer(const app::DrawList& list, SDL_Rect clip) {
    Pixels p;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x)
            p.data[y * kSize + x] = x < 20 ? 0xFF3060A0u : x < 40 ? 0x80F0DC78u : 0u;
    }
    p.canvas.clip = clip;
    app::TriangleRasterizer::Draw(list, p.canvas);
    return p.data;
}

TEST(TriangleRasterizerTest, TheGamesShapesComeOutAsSdlDrawsThem) {
    struct Case {
        const char* name;
        std::function<void(app::DrawList&)> shapes;
    };
    const std::vector<Case> cases = {
        {"feathered discs and ellipses",
         [](app::DrawList& l) {
             l.Circle({20, 20}, 12.3f, {200, 40, 40, 255});
             l.Ellipse({40, 30}, {18, 9}, 0.4f, {40, 200, 90, 140});
             l.SoftCircle({45, 50}, 10, {250, 250, 200, 200});
         }},
        {"rounded rectangles, lines and rings",
         [](app::DrawList& l) {
             l.RoundedRect({10.5f, 36.2f, 40, 20}, 6, {250, 250, 250, 255});
             l.Polyline({{4, 60}, {30, 40}, {60, 58}}, 4, {20, 20, 20, 200});
             l.Ring({32, 32}, 20, 3, {90, 30, 160, 220});
         }},
        {"gradients and upright rectangles (filled as rectangles)",
         [](app::DrawList& l) {
             l.VerticalGradient({44, 4, 16, 30}, {255, 0, 0, 255}, {0, 0, 255, 120});
             l.feather = 0;
             l.RoundedRect({2.7f, 2.2f, 30.6f, 12.5f}, 0, {10, 200, 240, 100});
             l.VerticalGradient({6, 40, 50, 10}, {90, 90, 20, 255}, {90, 90, 20, 255});
         }},
        {"a fogged, tinted piece reaching past the edges",
         [](app::DrawList& l) {
             l.tint = {200, 180, 255, 255};
             l.Circle({60, 4}, 15, {240, 120, 60, 255});
             l.GradientPolygon({{-8, 30}, {70, 20}, {50, 70}},
                               {{255, 255, 255, 255}, {0, 80, 0, 30}, {30, 0, 90, 255}});
         }},
    };
    const SDL_Rect whole{0, 0, kSize, kSize}, part{5, 9, 41, 37};
    for (const Case& c : cases) {
        app::DrawList list;
        c.shapes(list);
        for (const SDL_Rect& clip : {whole, part}) {
            const auto want = OnSdl(list, clip);
            const auto got = OnRasterizer(list, clip);
            const auto before = OnRasterizer(app::DrawList(), clip);
            int differing = 0, drawn = 0;
            for (int i = 0; i < kSize * kSize; ++i) {
                differing += want[i] != got[i];
                drawn += want[i] != before[i];
            }
            EXPECT_EQ(differing, 0) << c.name << (clip.w == kSize ? "" : ", clipped");
            EXPECT_GT(drawn, 100) << c.name;
        }
    }
}

TEST(TriangleRasterizerTest, RandomBatchesOfTheGamesShapesComeOutAsSdlDrawsThem) {
    // Sizes from specks to wider than the canvas, any colour and alpha, tints, feathers, clips: the
    // cases above, shuffled (a fixed seed, so a failure repeats).
    std::mt19937 rng(1234);
    auto f = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto color = [&rng]() {
        return app::Rgba{Uint8(rng() % 256), Uint8(rng() % 256), Uint8(rng() % 256),
                         Uint8(rng() % 3 == 0 ? 255 : rng() % 256)};
    };
    auto point = [&f]() { return engine::Vec2(f(-15, 80), f(-15, 80)); };
    for (int batch = 0; batch < 300; ++batch) {
        app::DrawList l;
        if (rng() % 3 == 0)
            l.tint = color();
        if (rng() % 4 == 0)
            l.feather = f(0, 4);
        for (int n = 1 + int(rng() % 5); n > 0; --n) {
            switch (rng() % 7) {
                case 0:
                    l.Ellipse(point(), {f(0.1f, 40), f(0.1f, 30)}, f(0, 6.3f), color());
                    break;
                case 1:
                    l.RoundedRect({f(-15, 60), f(-15, 60), f(0, 60), f(0, 50)}, f(0, 20), color());
                    break;
                case 2:
                    l.Polyline({point(), point(), point()}, f(0.5f, 8), color(), rng() % 2 == 0);
                    break;
                case 3:
                    l.SoftCircle(point(), f(0.5f, 30), color(), f(0, 1));
                    break;
                case 4:
                    l.VerticalGradient({f(-10, 60), f(-10, 60), f(0, 60), f(0, 50)}, color(),
                                       rng() % 2 ? color() : app::Rgba{10, 20, 30, 255});
                    break;
                case 5:
                    l.Ring(point(), f(1, 30), f(0.5f, 6), color());
                    break;
                default: {
                    std::vector<engine::Vec2> pts;
                    const engine::Vec2 c = point();
                    const float r = f(0.5f, 40);
                    const int m = 3 + int(rng() % 6);
                    for (int i = 0; i < m; ++i) {
                        const float t = 6.2831853f * float(i) / float(m) + f(0, 0.5f);
                        pts.push_back(c + engine::Vec2(std::cos(t), std::sin(t)) * r);
                    }
                    std::vector<app::Rgba> colors(std::size_t(m), color());
                    if (rng() % 2)
                        colors[0] = color();
                    l.GradientPolygon(pts, colors);
                }
            }
        }
        const SDL_Rect clip = rng() % 2 ? SDL_Rect{0, 0, kSize, kSize}
                                        : SDL_Rect{int(rng() % 20), int(rng() % 20), 20 + int(rng() % 44),
                                                   20 + int(rng() % 44)};
        EXPECT_EQ(OnSdl(l, clip), OnRasterizer(l, clip)) << "batch " << batch;
    }
}

}  // namespace
