// Polyline points.
#include "engine/line_renderer.hpp"

#include <fmt/format.h>

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"

namespace engine {

// Edits the point list by count and index, and yields world-space points as a fresh vector,
// leaving the stored ones unchanged. A negative count empties the list.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count), Vec3(0));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    // With 3 points, indices 0 to 2 pass; 3 changes nothing and is logged if a runtime is current.
    if (index < 0 || index >= positionCount()) {
        if (Runtime* rt = Runtime::Current()) {
            rt->log().Error(fmt::format("LineRenderer on '{}': point {} is outside its {} points",
                                        gameObject() ? gameObject()->name() : "?", index, positionCount()));
        }
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    // Without a transform there is nothing to convert by, so the points are returned as stored.
    if (useWorldSpace || !transform())
        return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    for (Vec3 p : positions_)
        out.push_back(transform()->TransformPoint(p));
    return out;
}

}  // namespace engine
