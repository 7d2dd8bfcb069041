// Flat-shaded 3-D shapes projected through the View into a DrawList: ground polygons (rounded tiles,
// ellipses, rings), boxes made of faces lit by one soft key light, and polylines on the floor. Each
// face is culled when it looks away from the eye; callers draw back to front.
#pragma once

#include <vector>

#include "app/render/draw_list.hpp"
#include "app/render/paint_style.hpp"
#include "app/render/view.hpp"

namespace app {

class WorldPainter {
public:
    WorldPainter(const View& view, DrawList& list) : view_(view), list_(list) {}

    /// The frame's switches and UI unit.
    PaintStyle style;

    const View& view() const { return view_; }
    DrawList& list() { return list_; }

    /// Brightness of a face with this world normal: ambient plus the key light from above-front-left.
    static float Light(engine::Vec3 normal);

    /// A polygon in 3-D (convex once projected), filled with one colour.
    void Polygon(const std::vector<engine::Vec3>& points, Rgba color);
    /// The same, only when its front (given by `normal`) faces the eye; lit by the normal.
    void Face(const std::vector<engine::Vec3>& points, engine::Vec3 normal, Rgba color, bool shade = true);
    /// A rounded rectangle lying flat at height y (x-z extent `size` around `centre`).
    void GroundRoundedRect(engine::Vec3 centre, engine::Vec2 size, float radius, Rgba color);
    /// The rim of that rectangle, a line `width` world units wide centred on its edge.
    void GroundRoundedRectOutline(engine::Vec3 centre, engine::Vec2 size, float radius, float width,
                                  Rgba color);
    void GroundEllipse(engine::Vec3 centre, engine::Vec2 radii, Rgba color, int segments = 28);
    /// A soft shadow on the floor: layered ellipses growing fainter outward.
    void GroundShadow(engine::Vec3 centre, engine::Vec2 radii, float strength = 1.0f);
    void GroundRing(engine::Vec3 centre, float radius, float width, Rgba color, int segments = 36);
    /// An axis-aligned box (local axes of `rotation`), visible faces only, top optional.
    void Cuboid(engine::Vec3 centre, engine::Vec3 size, engine::Quat rotation, Rgba color, bool top = true);
    /// A polyline through world points, `width` in world units.
    void Line(const std::vector<engine::Vec3>& points, float width, Rgba color);

    /// Projected points (SDL pixels) of world points.
    std::vector<engine::Vec2> Project(const std::vector<engine::Vec3>& points) const;
    bool Visible(const std::vector<engine::Vec3>& points) const;

private:
    const View& view_;
    DrawList& list_;
};

}  // namespace app
