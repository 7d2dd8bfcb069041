// The board: a soft grass slab with a raised wooden rim (the border walls), cells as a checker of two
// greens, rocks as grey stones. Drawn first, as everything stands on it.
#pragma once

#include <vector>

#include "app/render/world_painter.hpp"

namespace game {
class GridCell;
}

namespace app {

struct BoardBounds {
    engine::Vec3 min{0, 0, 0}, max{0, 0, 0};
    bool empty = true;
    engine::Vec3 centre() const { return (min + max) * 0.5f; }
    engine::Vec2 size() const { return {max.x - min.x + 1.0f, max.z - min.z + 1.0f}; }
};

/// The extent of the cells' centres.
BoardBounds BoundsOf(const std::vector<game::GridCell*>& cells);

/// Draws the slab, rim, cells and rocks; `time` moves nothing but the grass sparkle.
void PaintBoard(WorldPainter& painter, const std::vector<game::GridCell*>& cells, const BoardBounds& bounds);

}  // namespace app
