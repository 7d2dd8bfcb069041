// Floor drawing. The slab's front and side edges are faces, so the board reads as a raised tabletop.
#include "app/render/board_painter.hpp"

#include <algorithm>
#include <cmath>

#include "app/render/palette.hpp"
#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"

namespace app {

using engine::Vec2;
using engine::Vec3;

// Measures the extent of the cell centres and paints the tabletop from it: slab, walls, cell tiles
// and rocks. The bounds must be taken first, since their centre and size place everything but the
// tiles and rocks, which stand at their own cells. An empty cell list leaves the bounds marked
// empty, and then nothing is painted. Later shapes cover earlier ones, so the painting order runs
// from far to near.
BoardBounds BoundsOf(const std::vector<game::GridCell*>& cells) {
    BoardBounds b;
    for (game::GridCell* c : cells) {
        const Vec3 p = c->transform()->position();
        if (b.empty) {
            b.min = b.max = p;
            b.empty = false;
        }
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

namespace {

// The seed only shifts the biggest pebble sideways, so a rock looks the same in each frame. Seed
// 33 gives 1221 % 7 = 3, a jitter of 0.43 and a shift of about 0.026.
void PaintRock(WorldPainter& w, Vec3 c, int seed) {
    // A cluster of three pebbles, the biggest at the back.
    const float jitter = float((seed * 37) % 7) / 7.0f;
    w.GroundShadow(c + Vec3(0.04f, 0.001f, -0.02f), {0.42f, 0.34f}, 0.9f);
    const Rgba stone = palette::kRock;
    struct Pebble {
        Vec3 at;
        float r;
        float shade;
    };
    // Listed from far to near, as the loop paints in this order and the small pebbles must overlap
    // the big one.
    const Pebble pebbles[] = {{{-0.05f + jitter * 0.06f, 0, 0.08f}, 0.3f, 1.0f},
                              {{0.2f, 0, -0.12f}, 0.18f, 0.92f},
                              {{-0.22f, 0, -0.16f}, 0.14f, 1.05f}};
    for (const Pebble& p : pebbles) {
        const Vec3 base = c + p.at;
        const ProjectedPoint pp = w.view().Project(base + Vec3(0, p.r * 0.7f, 0));
        const float ppu = w.view().PixelsPerUnit(base);
        const Vec2 radii(p.r * ppu, p.r * ppu * 0.78f);
        w.list().Ellipse(pp.screen, radii, 0, stone.Shade(0.8f * p.shade));
        // Slightly smaller and moved up and left, so the darker ellipse below shows as a shaded
        // edge at the lower right.
        w.list().Ellipse(pp.screen - Vec2(radii.x * 0.08f, radii.y * 0.12f), radii * 0.9f, 0,
                         stone.Shade(p.shade));
        w.list().Ellipse(pp.screen - Vec2(radii.x * 0.3f, radii.y * 0.4f), radii * Vec2(0.35f, 0.22f), -0.4f,
                         Rgba{255, 255, 255, 70});
    }
}

}  // namespace

void PaintBoard(WorldPainter& w, const std::vector<game::GridCell*>& cells, const BoardBounds& b) {
    if (b.empty)
        return;
    const Vec3 c = b.centre();
    const Vec2 size = b.size();
    const float rim = 0.26f, slabDepth = 0.4f, wallTop = 0.14f;
    // The size already includes half a cell beyond the outer centres; the rim comes on top. Five
    // cells in a row give 5 + 0.52 = 5.52.
    const Vec2 outer(size.x + 2 * rim, size.y + 2 * rim);
    const engine::Quat id = engine::IdentityQuat();
    // Drop shadow of the tabletop, then its body; the grass is its top at y = 0.
    w.Cuboid({c.x, -slabDepth * 0.5f, c.z}, {outer.x, slabDepth, outer.y}, id, Rgba{150, 112, 80, 255},
             false);
    w.GroundRoundedRect({c.x, 0, c.z}, outer, 0.05f, palette::kGrassDark.Shade(0.85f));
    // The border walls: the far and side walls first, the near one after the cells.
    const Rgba wood = palette::kWall;
    // Centre and height of the walls, which reach from -0.02 to 0.14 and so sink a little into the
    // slab instead of ending level with its top.
    const float wy = (wallTop - 0.02f) * 0.5f, wh = wallTop + 0.02f;
    w.Cuboid({c.x, wy, c.z + size.y * 0.5f + rim * 0.5f}, {outer.x, wh, rim}, id, wood);
    // The side walls are only as long as the cell area, because the far and near walls run the
    // full outer width and fill the corners.
    w.Cuboid({c.x - size.x * 0.5f - rim * 0.5f, wy, c.z}, {rim, wh, size.y}, id, wood);
    w.Cuboid({c.x + size.x * 0.5f + rim * 0.5f, wy, c.z}, {rim, wh, size.y}, id, wood);
    for (game::GridCell* cell : cells) {
        const Vec3 p = cell->transform()->position();
        const bool light = ((cell->indexI + cell->indexJ) & 1) == 0;
        // Tiles of 0.95 on cells of 1 leave thin gaps where the darker ground shows; the small
        // lift sets them just above it.
        w.GroundRoundedRect({p.x, 0.001f, p.z}, {0.95f, 0.95f}, 0.12f,
                            light ? palette::kGrassLight : palette::kGrassDark);
    }
    w.Cuboid({c.x, wy, c.z - size.y * 0.5f - rim * 0.5f}, {outer.x, wh, rim}, id, wood);
    // A loop of its own after the near wall, so that neither the wall nor a later tile covers a
    // rock.
    for (game::GridCell* cell : cells) {
        if (cell->gameObject()->CompareTag("Rock"))
            PaintRock(w, cell->transform()->position() + Vec3(0, 0.002f, 0),
                      cell->indexI * 31 + cell->indexJ);
    }
}

}  // namespace app
