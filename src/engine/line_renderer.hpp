// A polyline through an ordered list of points, drawn by the front end. Points are world positions
// when `useWorldSpace` is set, else positions in the object's local space.
#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

class LineRenderer : public Cloneable<LineRenderer> {
public:
    bool useWorldSpace = true;
    /// Width in world units.
    float width = 0.1f;
    Color color{};

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows the list with points at the origin, or cuts it.
    void SetPositionCount(int count);
    /// Sets point `index`; an index outside the list is logged as an error and ignored.
    void SetPosition(int index, Vec3 position);
    /// Replaces the list (and its count).
    void SetPositions(const std::vector<Vec3>& positions) { positions_ = positions; }
    const std::vector<Vec3>& positions() const { return positions_; }
    /// The points in world space, whatever `useWorldSpace` says.
    std::vector<Vec3> WorldPositions() const;

private:
    std::vector<Vec3> positions_;
};

}  // namespace engine
