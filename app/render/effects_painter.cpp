// Feedback drawing.
#include "app/render/effects_painter.hpp"

#include <algorithm>
#include <cmath>

#include "app/render/palette.hpp"
#include "app/render/sprites.hpp"
#include "app/render/ui_renderer.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/clock_stamp.hpp"
#include "engine/anim/particle_effect.hpp"
#include "engine/game_object.hpp"
#include "engine/line_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/board/grid_manager.hpp"
#include "game/presentation/box_ui.hpp"
#include "game/presentation/path_line.hpp"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265358979f;

float OutBack(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float c1 = 1.70158f, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
}
}  // namespace

void PaintPathLines(WorldPainter& w, const std::vector<engine::LineRenderer*>& lines,
                    const std::vector<game::PathLine*>& markers, float time) {
    for (engine::LineRenderer* line : lines) {
        if (!line->IsActiveAndEnabled())
            continue;
        std::vector<Vec3> pts = line->WorldPositions();
        if (pts.size() < 2)
            continue;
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
                const Vec3 p = a + (b - a) * (d / len);
                const auto pp = w.view().Project(p);
                if (pp.visible())
                    w.list().Circle(pp.screen, line->width * 0.5f * w.view().PixelsPerUnit(p), color);
                d += spacing;
            }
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
        const float dur = e->loop ? 0.6f : std::max(0.05f, e->duration);
        const float age = float(e->Elapsed());
        const float k = e->loop ? std::fmod(age, dur) / dur : std::clamp(age / dur, 0.0f, 1.0f);
        const Vec3 c = e->transform()->position();
        const bool burst = e->effect == "DisappearPuff" || e->gameObject()->name() == "DisappearPuff";
        const bool shuffle = e->effect == "ShufflePuff" || e->gameObject()->name() == "ShufflePuff";
        const int n = burst ? 12 : 7;
        const float reach = burst ? 1.1f : shuffle ? 0.5f : 0.45f;
        for (int i = 0; i < n; ++i) {
            const float a = 2 * kPi * i / n + (shuffle ? age * 4 : 0.3f);
            const float rise = burst ? 0.6f : 0.15f;
            const Vec3 p = c + Vec3(std::cos(a) * reach * k, 0.15f + rise * k + (i % 3) * 0.05f,
                                    std::sin(a) * reach * k * 0.7f);
            const auto pp = w.view().Project(p);
            if (!pp.visible())
                continue;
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

void PaintBadges(WorldPainter& w, SDL_Renderer* renderer, TextRenderer& text,
                 const std::vector<game::BoxUI*>& badges) {
    struct Item {
        game::BoxUI* ui;
        Vec2 at;
        float depth, r, scale;
    };
    std::vector<Item> items;
    for (game::BoxUI* b : badges) {
        if (!b->IsActiveAndEnabled())
            continue;
        const Vec3 p = b->transform()->position();
        const auto pp = w.view().Project(p);
        if (!pp.visible())
            continue;
        // "Show" pops the badge in, "Hide" shrinks it away.
        float scale = 1;
        if (const engine::Animator* a = b->_animator) {
            const double shown = a->LastTriggerTime("Show"), hidden = a->LastTriggerTime("Hide");
            const float now = float(engine::GameTimeOf(*a));
            if (hidden > shown)
                scale = 1 - std::clamp(float(now - hidden) / 0.15f, 0.0f, 1.0f);
            else if (shown >= 0)
                scale = OutBack(float(now - shown) / 0.25f);
        }
        scale *= std::abs(b->transform()->lossyScale().y);
        if (scale <= 0.02f)
            continue;
        items.push_back({b, pp.screen, pp.depth, 0.26f * w.view().PixelsPerUnit(p), scale});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& it : items) {
        const float r = it.r * it.scale;
        // A speech-bubble badge: white disc with a little tail pointing at the box.
        w.list().Circle(it.at + Vec2(0, r * 0.12f), r * 1.08f, Rgba{0, 0, 0, 45});
        w.list().Triangle(it.at + Vec2(-r * 0.3f, r * 0.8f), it.at + Vec2(r * 0.3f, r * 0.8f),
                          it.at + Vec2(0, r * 1.3f), Rgba{255, 252, 246, 255});
        w.list().Circle(it.at, r, Rgba{255, 252, 246, 255});
        const bool picture = it.ui->_image && it.ui->_image->IsActiveAndEnabled();
        const bool tick = it.ui->_tick && it.ui->_tick->activeInHierarchy();
        if (picture) {
            const int id = CatIdFromSprite(it.ui->_image->sprite);
            PaintCatFace(w.list(), id ? id : it.ui->assignedCatID, it.at, r * 0.78f);
        }
        if (tick)
            PaintTick(w.list(), it.at, r * 0.72f);
    }
    w.list().Flush(renderer);
    for (const Item& it : items) {
        const engine::TextLabel* label = it.ui->_text;
        if (!label || !label->IsActiveAndEnabled() || label->text.empty())
            continue;
        const float r = it.r * it.scale;
        const Vec2 c = it.at + Vec2(r * 0.72f, r * 0.62f);
        DrawList chip;
        chip.Circle(c, r * 0.44f, palette::kButton.Shade(0.8f));
        chip.Circle(c, r * 0.4f, palette::kButton);
        chip.Flush(renderer);
        text.Draw(label->text, c, r * 0.55f, Rgba{255, 255, 255, 255}, FontWeight::Bold);
    }
}

void PaintDebugBoxes(WorldPainter& w, const std::vector<game::DebugBox>& boxes) {
    for (const game::DebugBox& b : boxes) {
        const Rgba col = Rgba::From(b.color);
        const Vec3 h = b.size * 0.5f, c = b.centre;
        if (b.wire) {
            const Vec3 corners[4] = {{c.x - h.x, c.y, c.z - h.z},
                                     {c.x + h.x, c.y, c.z - h.z},
                                     {c.x + h.x, c.y, c.z + h.z},
                                     {c.x - h.x, c.y, c.z + h.z}};
            w.Line({corners[0], corners[1], corners[2], corners[3], corners[0]}, 0.03f, col.WithAlpha(1));
        } else {
            w.Polygon({{c.x - h.x * 0.9f, c.y + h.y, c.z - h.z * 0.9f},
                       {c.x + h.x * 0.9f, c.y + h.y, c.z - h.z * 0.9f},
                       {c.x + h.x * 0.9f, c.y + h.y, c.z + h.z * 0.9f},
                       {c.x - h.x * 0.9f, c.y + h.y, c.z + h.z * 0.9f}},
                      col);
        }
    }
}

}  // namespace app
