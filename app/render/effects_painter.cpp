// Feedback drawing.
#include "app/render/effects_painter.hpp"

#include <algorithm>
#include <cmath>

#include "app/render/palette.hpp"
#include "app/render/sprites.hpp"
#include "engine/anim/particle_effect.hpp"
#include "engine/game_object.hpp"
#include "engine/line_renderer.hpp"
#include "game/board/grid_manager.hpp"
#include "game/presentation/path_line.hpp"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {
// Turns path lines, their markers, particle effects and debug boxes into shapes for one frame.
// Nothing is kept between calls: movement comes from the passed time or from an effect's own
// elapsed time. Positions are worked out in world units. Dots and puffs are projected here and go
// to the painter's draw list in pixels, while lines, rings and polygons are handed to the painter
// in world coordinates.
constexpr float kPi = 3.14159265358979f;

}  // namespace

void PaintPathLines(WorldPainter& w, const std::vector<engine::LineRenderer*>& lines,
                    const std::vector<game::PathLine*>& markers, float time) {
    for (engine::LineRenderer* line : lines) {
        if (!line->IsActiveAndEnabled())
            continue;
        std::vector<Vec3> pts = line->WorldPositions();
        if (pts.size() < 2)
            continue;
        // Works on the local points: any below the floor are lifted to it, and all sit 0.01 above
        // it.
        for (Vec3& p : pts)
            p.y = std::max(p.y, 0.0f) + 0.01f;
        const Rgba color = Rgba::From(line->color);
        w.Line(pts, line->width * 1.25f, color.WithAlpha(0.25f));
        // Dots every quarter unit, flowing toward the line's end.
        const float spacing = 0.25f, offset = std::fmod(time * 0.8f, spacing);
        float carried = spacing - offset;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Vec3 a = pts[i], b = pts[i + 1];
            const float len = glm::length(b - a);
            float d = carried;
            while (d < len) {
                // The division is safe for repeated points, since a segment of zero length never
                // enters this loop.
                const Vec3 p = a + (b - a) * (d / len);
                const auto pp = w.view().Project(p);
                if (pp.visible())
                    w.list().Circle(pp.screen, line->width * 0.5f * w.view().PixelsPerUnit(p), color);
                d += spacing;
            }
            // The distance left over past this segment's end places the first dot of the next one,
            // so spacing stays even round corners. With carried 0.1 and length 0.5, dots fall at
            // 0.1 and 0.35, d stops at 0.6 and 0.1 carries on.
            carried = d - len;
        }
        const auto end = w.view().Project(pts.back());
        if (end.visible())
            w.list().Circle(end.screen, line->width * 0.9f * w.view().PixelsPerUnit(pts.back()), color);
    }
    for (game::PathLine* m : markers) {
        if (!m->IsActiveAndEnabled() || !m->_circle || !m->_circle->gameObject()->activeInHierarchy())
            continue;
        const Vec3 c = m->_circle->position();
        const float pulse = 0.5f + 0.5f * std::sin(time * 6.0f);
        w.GroundRing({c.x, std::max(c.y, 0.0f) + 0.012f, c.z}, 0.36f + 0.03f * pulse, 0.07f, palette::kPath);
    }
}

void PaintPuffs(WorldPainter& w, const std::vector<engine::ParticleEffect*>& effects) {
    for (engine::ParticleEffect* e : effects) {
        if (!e->IsPlaying())
            continue;
        // A looping effect repeats every 0.6 s whatever its duration; the 0.05 floor keeps the
        // division below away from zero. A loop aged 1.5 s gives k = 0.5, while a finished
        // one-shot stays at k = 1, where its alpha is 0.
        const float dur = e->loop ? 0.6f : std::max(0.05f, e->duration);
        const float age = float(e->Elapsed());
        const float k = e->loop ? std::fmod(age, dur) / dur : std::clamp(age / dur, 0.0f, 1.0f);
        const Vec3 c = e->transform()->position();
        const bool burst = e->effect == "DisappearPuff" || e->gameObject()->name() == "DisappearPuff";
        const bool shuffle = e->effect == "ShufflePuff" || e->gameObject()->name() == "ShufflePuff";
        const int n = burst ? 12 : 7;
        const float reach = burst ? 1.1f : shuffle ? 0.5f : 0.45f;
        for (int i = 0; i < n; ++i) {
            // The shuffle's spin uses the whole age, not k, so the angle does not jump when the
            // loop restarts.
            const float a = 2 * kPi * i / n + (shuffle ? age * 4 : 0.3f);
            const float rise = burst ? 0.6f : 0.15f;
            const Vec3 p = c + Vec3(std::cos(a) * reach * k, 0.15f + rise * k + (i % 3) * 0.05f,
                                    std::sin(a) * reach * k * 0.7f);
            const auto pp = w.view().Project(p);
            if (!pp.visible())
                continue;
            // The radius swells from 0.12 to 0.26 units at k = 0.5 and shrinks back, while the
            // alpha only falls.
            const float r = (0.12f + 0.14f * std::sin(k * kPi)) * w.view().PixelsPerUnit(p);
            Rgba col{255, 255, 255, 255};
            if (burst)
                col = KindStyle(i % 6 + 1).fur.Mix({255, 255, 255, 255}, 0.35f);
            else if (shuffle)
                col = Rgba{220, 200, 255, 255};
            w.list().SoftCircle(pp.screen, r, col.WithAlpha(0.6f * (1 - k)), 0.4f);
        }
    }
}

void PaintDebugBoxes(WorldPainter& w, const std::vector<game::DebugBox>& boxes) {
    for (const game::DebugBox& b : boxes) {
        const Rgba col = Rgba::From(b.color);
        const Vec3 h = b.size * 0.5f, c = b.centre;
        if (b.wire) {
            // A wire box is just its footprint at centre height, with the first corner repeated to
            // close the line.
            const Vec3 corners[4] = {{c.x - h.x, c.y, c.z - h.z},
                                     {c.x + h.x, c.y, c.z - h.z},
                                     {c.x + h.x, c.y, c.z + h.z},
                                     {c.x - h.x, c.y, c.z + h.z}};
            w.Line({corners[0], corners[1], corners[2], corners[3], corners[0]}, 0.03f, col.WithAlpha(1));
        } else {
            // A solid box is only its top face, shrunk to 90% so that neighbouring boxes show a
            // gap.
            w.Polygon({{c.x - h.x * 0.9f, c.y + h.y, c.z - h.z * 0.9f},
                       {c.x + h.x * 0.9f, c.y + h.y, c.z - h.z * 0.9f},
                       {c.x + h.x * 0.9f, c.y + h.y, c.z + h.z * 0.9f},
                       {c.x - h.x * 0.9f, c.y + h.y, c.z + h.z * 0.9f}},
                      col);
        }
    }
}

}  // namespace app
