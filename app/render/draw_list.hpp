// A batch of coloured 2-D triangles for SDL_RenderGeometry, with the shape helpers the renderer draws
// with: convex polygons, circles, ellipses, rounded rectangles, thick polylines and vertical gradients.
// Filled shapes get a one-pixel feathered rim (alpha fading to 0 outside the edge), which gives smooth
// edges on any SDL renderer, the software one included. Coordinates are SDL pixels (origin top-left).
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math.hpp"

namespace app {

class FogRows;

/// An 8-bit RGBA colour as SDL takes it.
struct Rgba {
    Uint8 r = 255, g = 255, b = 255, a = 255;

    static Rgba From(const engine::Color& c);
    /// The colour scaled toward black (f < 1) or white (f > 1), alpha kept.
    Rgba Shade(float f) const;
    Rgba WithAlpha(float alpha) const;
    /// Each channel multiplied by `other`'s (alpha kept), as SDL's modulate blend does.
    Rgba Modulate(Rgba other) const;
    /// Linear mix: t = 0 gives this colour, t = 1 gives `other`.
    Rgba Mix(Rgba other, float t) const;
};

class DrawList {
public:
    /// Fill batches with the game's own filler wherever the painting is on the CPU (the sprite cache's
    /// pieces, SDL's software renderer: triangle_rasterizer.hpp); off sends every batch through
    /// SDL_RenderGeometry, for tests and benchmarks to set the two side by side.
    static inline bool ownFiller = true;

    /// Width of the feathered rim in pixels (0 turns it off).
    float feather = 1.0f;
    /// Every colour added is multiplied by this one (alpha kept): the scene's ambient light laid on
    /// the shapes themselves instead of over the finished frame.
    Rgba tint{255, 255, 255, 255};
    /// When set, every colour added is seen through this fog at its vertex's height (after the tint):
    /// the scene's fog laid on the shapes instead of over the finished frame.
    const FogRows* fog = nullptr;
    /// Added to every point as it is added (before the fog is looked up by its row): shapes made in
    /// a piece's own coordinates land where the piece goes.
    engine::Vec2 offset{0, 0};

    void Clear();
    bool empty() const { return indices_.empty(); }
    /// Sends the batch to the renderer and empties it (on SDL's software renderer drawing to its window,
    /// fills it there with the game's own filler: software_target.hpp).
    void Flush(SDL_Renderer* renderer);
    /// Moves everything in the batch by `by` pixels (what is in it already; `offset` moves what comes).
    void Translate(engine::Vec2 by);
    /// The batch as SDL_RenderGeometry takes it.
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    /// The smallest box around every vertex; false when the batch is empty.
    bool Bounds(engine::Vec2& min, engine::Vec2& max) const;

    /// A convex polygon; points in either winding.
    void ConvexPolygon(const std::vector<engine::Vec2>& points, Rgba color);
    /// A polygon with one colour per corner (no feather), for gradients.
    void GradientPolygon(const std::vector<engine::Vec2>& points, const std::vector<Rgba>& colors);
    void Triangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, Rgba color);
    void Circle(engine::Vec2 centre, float radius, Rgba color, int segments = 0);
    void Ellipse(engine::Vec2 centre, engine::Vec2 radii, float angle, Rgba color, int segments = 0);
    /// A soft disc: full colour in the middle fading to transparent at the rim.
    void SoftCircle(engine::Vec2 centre, float radius, Rgba color, float hardness = 0.3f);
    void RoundedRect(SDL_FRect rect, float radius, Rgba color);
    /// A rectangle filled top to bottom from `top` to `bottom`.
    void VerticalGradient(SDL_FRect rect, Rgba top, Rgba bottom);
    /// A ring of the given thickness around a circle.
    void Ring(engine::Vec2 centre, float radius, float thickness, Rgba color, int segments = 0);
    /// A thick polyline with round joints and caps.
    void Polyline(const std::vector<engine::Vec2>& points, float width, Rgba color, bool closed = false);
    /// The outline of a rounded rectangle.
    void RoundedRectOutline(SDL_FRect rect, float radius, float thickness, Rgba color);

    /// Points around a rounded rectangle, clockwise in screen space.
    static std::vector<engine::Vec2> RoundedRectPoints(SDL_FRect rect, float radius);
    /// Segment count for a round shape of this radius in pixels.
    static int SegmentsFor(float radius);

private:
    int Vertex(engine::Vec2 p, Rgba c);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace app
