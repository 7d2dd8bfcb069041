// Badge layout and drawing. The layout works on whole pills in screen pixels; overlaps are removed by
// pushing the two pills apart along the axis where they overlap least, a few rounds, which settles the
// small clusters a board has.
#include "app/render/badge_painter.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/render/actor_painter.hpp"
#include "app/render/palette.hpp"
#include "app/render/sprites.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/clock_stamp.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/presentation/box_ui.hpp"
#include "game/rules/box.hpp"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {

float OutBack(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float c1 = 1.70158f, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
}

/// The "Show" pop and "Hide" shrink; with reduced motion a badge simply appears or goes.
float ShowScale(const game::BoxUI& b, bool calm) {
    const engine::Animator* a = b._animator;
    if (!a)
        return 1;
    const double shown = a->LastTriggerTime("Show"), hidden = a->LastTriggerTime("Hide");
    const float now = float(engine::GameTimeOf(*a));
    if (hidden > shown)
        return calm ? 0.0f : 1 - std::clamp(float(now - hidden) / 0.15f, 0.0f, 1.0f);
    if (shown >= 0 && !calm)
        return OutBack(float(now - shown) / 0.25f);
    return 1;
}

bool Overlap(const SDL_FRect& a, const SDL_FRect& b, float margin, float& dx, float& dy) {
    dx = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) + margin;
    dy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) + margin;
    return dx > 0 && dy > 0;
}

void Move(BadgeLayout& l, Vec2 d) {
    l.rect.x += d.x;
    l.rect.y += d.y;
    l.face += d;
    l.count += d;
}

}  // namespace

float BadgeCountPx(const PaintStyle& style) {
    return std::max(12.0f, 18.0f * style.uiUnit) * (style.largerBadges ? 1.3f : 1.0f);
}

std::vector<BadgeLayout> LayOutBadges(const WorldPainter& w, const std::vector<game::BoxUI*>& badges,
                                      TextRenderer* text) {
    const PaintStyle& style = w.style;
    const float countPx = BadgeCountPx(style);
    const float grow = style.largerBadges ? 1.3f : 1.0f;
    // Badges grouped by their box, in the order the box lists them.
    struct Group {
        Vec2 anchor;
        float depth = 0, boxWidth = 0, ppu = 0;
        std::vector<game::BoxUI*> badges;
    };
    std::map<const engine::Transform*, Group> groups;
    std::vector<const engine::Transform*> order;
    for (game::BoxUI* b : badges) {
        if (!b->IsActiveAndEnabled())
            continue;
        engine::Transform* parent = b->transform()->parent();
        const game::Box* box = parent ? parent->gameObject()->GetComponent<game::Box>() : nullptr;
        const engine::Transform* key = box ? parent : b->transform();
        auto [it, fresh] = groups.try_emplace(key);
        Group& g = it->second;
        if (fresh) {
            order.push_back(key);
            Vec3 top = b->transform()->position();
            float width = 1;
            if (box) {
                const BoxShape shape = ShapeOf(*box);
                top = shape.centre + Vec3(0, shape.size.y, 0);
                width = std::max(shape.size.x, 0.5f);
            }
            const ProjectedPoint p = w.view().Project(top);
            if (!p.visible()) {
                groups.erase(it);
                order.pop_back();
                continue;
            }
            g.anchor = p.screen;
            g.depth = p.depth;
            g.ppu = w.view().PixelsPerUnit(top);
            g.boxWidth = width * g.ppu;
        }
        g.badges.push_back(b);
    }

    std::vector<BadgeLayout> out;
    // Each box's badges as one row: the rectangle round them and where they are in `out`.
    struct Row {
        SDL_FRect rect{};
        std::size_t first = 0, end = 0;
    };
    std::vector<Row> rows;
    for (const engine::Transform* key : order) {
        Group& g = groups[key];
        const int n = int(g.badges.size());
        // The face is as big as the box leaves room for, never smaller than the count beside it.
        const float wanted = std::max(0.3f * g.ppu, 14.0f * style.uiUnit) * grow;
        const float room = g.boxWidth * 1.3f / (2.0f * float(n)) / 1.4f;
        const float faceR = std::max(std::min(wanted, room), countPx * 0.7f);
        const float h = std::max(2.0f * faceR * 1.12f, countPx * 1.45f);
        std::vector<BadgeLayout> row;
        float total = 0;
        for (game::BoxUI* b : g.badges) {
            BadgeLayout l;
            l.badge = b;
            l.depth = g.depth;
            l.faceRadius = faceR;
            // The symbol is the badge's cue that is not colour: on a face shrunk to fit a crowded
            // board it stays about as tall as the count beside it.
            l.tagRadius = std::max(faceR * 0.95f * 0.46f, countPx * 0.45f);
            l.countPx = countPx;
            l.scale = ShowScale(*b, style.reduceMotion) * std::abs(b->transform()->lossyScale().y);
            const engine::TextLabel* label = b->_text;
            l.showsCount = label && label->IsActiveAndEnabled() && !label->text.empty();
            float textW = 0;
            if (l.showsCount) {
                textW = text ? float(text->Measure(label->text, countPx, FontWeight::Bold).x)
                             : countPx * 0.62f * float(label->text.size());
            }
            const float width = h + (l.showsCount ? textW + h * 0.28f : 0.0f);
            l.rect = {0, 0, width, h};
            total += width;
            row.push_back(l);
        }
        const float gap = h * 0.12f;
        total += gap * float(n - 1);
        float x = g.anchor.x - total * 0.5f;
        const float y = g.anchor.y - h * 0.5f;  // centred on the top: it covers the lid, not the cats behind
        Row shown;
        shown.rect = {x, y, total, h};
        shown.first = out.size();
        for (BadgeLayout& l : row) {
            l.rect.x = x;
            l.rect.y = y;
            l.face = {x + h * 0.5f, y + h * 0.5f};
            l.count = {x + h + (l.rect.w - h - h * 0.28f) * 0.5f, y + h * 0.5f};
            l.tail = g.anchor;
            x += l.rect.w + gap;
            if (l.scale > 0.02f)
                out.push_back(l);
        }
        shown.end = out.size();
        if (shown.end > shown.first)
            rows.push_back(shown);
    }

    // Push apart what still overlaps (neighbouring boxes' rows, rows of boxes in adjacent rows), a
    // box's row as a whole: moved one by one, its badges split up and drifted over other boxes.
    const float margin = 2.0f * style.uiUnit;
    const auto shift = [&](Row& r, Vec2 d) {
        r.rect.x += d.x;
        r.rect.y += d.y;
        for (std::size_t k = r.first; k < r.end; ++k)
            Move(out[k], d);
    };
    for (int round = 0; round < 40; ++round) {
        bool moved = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (std::size_t j = i + 1; j < rows.size(); ++j) {
                float dx = 0, dy = 0;
                if (!Overlap(rows[i].rect, rows[j].rect, margin, dx, dy))
                    continue;
                moved = true;
                const SDL_FRect &a = rows[i].rect, &b = rows[j].rect;
                const Vec2 ci(a.x + a.w * 0.5f, a.y + a.h * 0.5f), cj(b.x + b.w * 0.5f, b.y + b.h * 0.5f);
                Vec2 d(0);
                if (dx < dy)
                    d.x = (ci.x <= cj.x ? -0.5f : 0.5f) * dx;
                else
                    d.y = (ci.y <= cj.y ? -0.5f : 0.5f) * dy;
                shift(rows[i], d);
                shift(rows[j], -d);
            }
        }
        if (!moved)
            break;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const BadgeLayout& a, const BadgeLayout& b) { return a.depth > b.depth; });
    return out;
}

SDL_FRect BadgePillRect(const BadgeLayout& l) {
    const float s = std::min(l.scale, 1.15f);
    const Vec2 c(l.rect.x + l.rect.w * 0.5f, l.rect.y + l.rect.h * 0.5f);
    return {c.x - l.rect.w * 0.5f * s, c.y - l.rect.h * 0.5f * s, l.rect.w * s, l.rect.h * s};
}

void PaintBadgeTail(DrawList& list, const BadgeLayout& l) {
    const SDL_FRect r = BadgePillRect(l);
    const float rad = r.h * 0.5f;
    const Rgba paper{255, 252, 246, 255};
    // A little tail toward the box, under the pill, when the pill still sits near it.
    const Vec2 foot(std::clamp(l.tail.x, r.x + rad, r.x + r.w - rad), r.y + r.h);
    if (l.tail.y > foot.y - 1 && glm::distance(foot, l.tail) < r.h * 1.5f)
        list.Triangle(foot + Vec2(-rad * 0.45f, -2), foot + Vec2(rad * 0.45f, -2), foot + Vec2(0, rad * 0.5f),
                      paper);
}

void PaintBadgePill(DrawList& list, const BadgeLayout& l, const PaintStyle& style) {
    const float unit = style.uiUnit;
    const float s = std::min(l.scale, 1.15f);
    const Vec2 c(l.rect.x + l.rect.w * 0.5f, l.rect.y + l.rect.h * 0.5f);
    const SDL_FRect r = BadgePillRect(l);
    const float rad = r.h * 0.5f;
    const Rgba paper{255, 252, 246, 255};
    list.RoundedRect({r.x, r.y + 2 * unit * s, r.w, r.h}, rad, Rgba{40, 30, 30, 60});
    list.RoundedRect(r, rad, paper);
    list.RoundedRectOutline(r, rad, std::max(1.0f, 1.5f * unit * s), palette::kInk.WithAlpha(0.35f));
    const Vec2 face = c + (l.face - c) * s;
    const game::BoxUI& b = *l.badge;
    if (b._image && b._image->IsActiveAndEnabled()) {
        const int id = CatIdFromSprite(b._image->sprite);
        PaintCatFace(list, id ? id : b.assignedCatID, face, l.faceRadius * 0.95f * s, false,
                     style.kindSymbols, l.tagRadius * s);
    }
    if (b._tick && b._tick->activeInHierarchy())
        PaintTick(list, face, l.faceRadius * 0.9f * s);
}

void PaintBadgeCounts(TextRenderer& text, const std::vector<BadgeLayout>& layout) {
    for (const BadgeLayout& l : layout) {
        if (!l.showsCount || l.scale < 0.2f)
            continue;
        const float s = std::min(l.scale, 1.15f);
        const Vec2 c(l.rect.x + l.rect.w * 0.5f, l.rect.y + l.rect.h * 0.5f);
        text.Draw(l.badge->_text->text, c + (l.count - c) * s, l.countPx * s, palette::kInk,
                  FontWeight::Bold);
    }
}

void PaintBadges(WorldPainter& w, SDL_Renderer* renderer, TextRenderer& text,
                 const std::vector<BadgeLayout>& layout) {
    DrawList& list = w.list();
    for (const BadgeLayout& l : layout) {
        PaintBadgeTail(list, l);
        PaintBadgePill(list, l, w.style);
    }
    list.Flush(renderer);
    PaintBadgeCounts(text, layout);
}

}  // namespace app
