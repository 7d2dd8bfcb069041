// Walks the canvases. Text needs its own draw calls, so the shape batch is flushed before each label;
// that keeps the painter's order exact at the cost of a few more calls.
#include "app/render/ui_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/render/sprites.hpp"
#include "engine/anim/tween_component.hpp"
#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/toggle.hpp"
#include "game/flow/game_settings.hpp"

namespace app {

namespace {

bool HasCanvasAbove(const engine::GameObject* o) {
    for (engine::Transform* p = o->transform()->parent(); p; p = p->parent()) {
        if (p->gameObject()->GetComponent<engine::Canvas>())
            return true;
    }
    return false;
}

engine::Vec2 AnchorOf(engine::TextAlignment a) {
    switch (a) {
        case engine::TextAlignment::TopLeft:
            return {0, 0};
        case engine::TextAlignment::Top:
            return {0.5f, 0};
        case engine::TextAlignment::TopRight:
            return {1, 0};
        case engine::TextAlignment::Left:
            return {0, 0.5f};
        case engine::TextAlignment::Center:
            return {0.5f, 0.5f};
        case engine::TextAlignment::Right:
            return {1, 0.5f};
        case engine::TextAlignment::BottomLeft:
            return {0, 1};
        case engine::TextAlignment::Bottom:
            return {0.5f, 1};
        case engine::TextAlignment::BottomRight:
            return {1, 1};
    }
    return {0.5f, 0.5f};
}

}  // namespace

void UiRenderer::DrawLabel(TextRenderer& text, const engine::TextLabel& label, SDL_FRect rc, float fontScale,
                           float scale, float alpha) {
    if (label.text.empty() || scale <= 0.01f)
        return;
    const engine::Vec2 anchor = AnchorOf(label.alignment);
    float px = label.fontSize * fontScale;
    // Shrink a label that would overflow its box rather than spill over its neighbours.
    const SDL_Point size = text.Measure(label.text, px, FontWeight::Bold);
    const float room = rc.w / std::max(scale, 0.01f);
    if (size.x > room && room > 4)
        px *= room / float(size.x);
    const engine::Vec2 at(rc.x + rc.w * anchor.x, rc.y + rc.h * anchor.y);
    Rgba color = Rgba::From(label.color).WithAlpha(alpha);
    // Light text gets a soft shadow to stay readable on bright pictures.
    const bool light = color.r + color.g + color.b > 600;
    text.Draw(label.text, at, px, color, FontWeight::Bold, anchor,
              light ? Rgba{60, 40, 30, static_cast<Uint8>(90 * alpha)} : Rgba{0, 0, 0, 0}, scale);
}

SDL_FRect UiRenderer::ScreenRect(engine::GameObject* o) const {
    auto* rt = o->GetComponent<engine::RectTransform>();
    if (!rt)
        return {0, 0, 0, 0};
    const engine::Rect r = rt->worldRect();
    // UI world units are pixels with the origin at the lower-left; SDL's is the upper-left.
    return {r.x, float(h_) - r.yMax(), r.width, r.height};
}

void UiRenderer::DrawObject(engine::GameObject* o, float alpha) {
    if (!o->activeInHierarchy())
        return;
    for (auto* tc : o->GetComponents<engine::TweenComponent>()) {
        if (tc->kind == engine::TweenComponentKind::Fade)
            alpha *= std::clamp(tc->alpha(), 0.0f, 1.0f);
    }
    if (alpha <= 0.003f)
        return;
    const SDL_FRect rc = ScreenRect(o);
    auto* toggle = o->GetComponent<engine::Toggle>();
    for (auto& c : o->components()) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* image = dynamic_cast<engine::Image*>(c.get())) {
            // A switch's knob is drawn with its track, sliding; its own picture is skipped.
            const auto* parentToggle =
                o->transform()->parent()
                    ? o->transform()->parent()->gameObject()->GetComponent<engine::Toggle>()
                    : nullptr;
            if (parentToggle && parentToggle->graphic == image)
                continue;
            Rgba color = Rgba::From(image->color).WithAlpha(alpha);
            if (toggle) {
                float& k = knobs_.try_emplace(toggle, toggle->isOn() ? 1.0f : 0.0f).first->second;
                const float target = toggle->isOn() ? 1.0f : 0.0f;
                k += std::clamp(target - k, -dt_ * 8.0f, dt_ * 8.0f);
                // With high contrast the off track is dark enough for the light knob to stand out on it
                // and on the card (4.6 to 1 each, against 1.6).
                const Rgba off = highContrast_ ? Rgba{120, 112, 106, color.a} : Rgba{205, 200, 192, color.a};
                list_.RoundedRect({rc.x, rc.y + 4 * unit_, rc.w, rc.h}, rc.h * 0.5f,
                                  Rgba{0, 0, 0, 35}.WithAlpha(alpha));
                list_.RoundedRect(rc, rc.h * 0.5f, off.Mix(color, k));
                const float kr = rc.h * 0.42f;
                const engine::Vec2 kc(rc.x + rc.h * 0.5f + (rc.w - rc.h) * k, rc.y + rc.h * 0.5f);
                if (highContrast_) {
                    // A bar on the track of a switch that is on, a ring on one that is off, where the
                    // knob is not: the state reads without telling the orange from the grey.
                    const Rgba mark = Rgba{255, 250, 242, 255};
                    const float cy = rc.y + rc.h * 0.5f;
                    const engine::Vec2 onAt(rc.x + rc.h * 0.5f, cy), offAt(rc.x + rc.w - rc.h * 0.5f, cy);
                    list_.RoundedRect({onAt.x - rc.h * 0.05f, cy - rc.h * 0.2f, rc.h * 0.1f, rc.h * 0.4f},
                                      rc.h * 0.05f, mark.WithAlpha(alpha * k));
                    list_.Ring(offAt, rc.h * 0.16f, rc.h * 0.08f, mark.WithAlpha(alpha * (1 - k)));
                }
                list_.Circle({kc.x, kc.y + 3 * unit_}, kr, Rgba{0, 0, 0, 45}.WithAlpha(alpha));
                list_.Circle(kc, kr, Rgba{255, 250, 242, 255}.WithAlpha(alpha));
                continue;
            }
            if (image->sprite.empty() && rc.w >= w_ * 0.98f && rc.h >= h_ * 0.98f)
                list_.RoundedRect(rc, 0, color);  // a dimmer over the whole screen
            else
                DrawImage(*image, rc, color);
        } else if (auto* label = dynamic_cast<engine::TextLabel*>(c.get())) {
            list_.Flush(renderer_);
            const float scale = std::abs(o->transform()->lossyScale().y) / canvasScale_;
            DrawLabel(text_, *label, rc, canvasScale_, scale, alpha);
        }
    }
    for (engine::Transform* child : o->transform()->children())
        DrawObject(child->gameObject(), alpha);
}

void UiRenderer::DrawImage(const engine::Image& image, SDL_FRect rc, Rgba color) {
    const std::string& sprite = image.sprite;
    // The hand taps by itself; everything else is still while its box and colour are.
    const bool animated = sprite == "hand";
    // The picture relative to its corner, with the corner's fraction of a pixel (see badge_sprites).
    const engine::Vec2 corner(rc.x, rc.y);
    const engine::Vec2 fraction = corner - glm::floor(corner);
    SpriteKey key(40);
    key.Add(std::uint64_t(std::hash<std::string>{}(sprite)))
        .Add(rc.w)
        .Add(rc.h)
        .Add(fraction.x)
        .Add(fraction.y);
    key.Add(color).Add(unit_);
    std::uint64_t& last = lastKeys_[&image];
    const bool still = last == key.value();
    last = key.value();
    if (!useSpriteCache || animated || !still) {
        PaintSprite(list_, sprite, rc, color, unit_, time_);
        return;
    }
    sprites_.Draw(key.value(), corner, corner, list_,
                  [&](DrawList& into) { PaintSprite(into, sprite, rc, color, unit_, time_); });
}

void UiRenderer::Draw(engine::Runtime& runtime, int w, int h, float dt) {
    w_ = std::max(1, w);
    h_ = std::max(1, h);
    dt_ = dt;
    time_ = float(runtime.time().unscaledTime());
    highContrast_ = game::GameSettings::IsHighContrastOn();
    // Scenes lay their UI out for a 1080-pixel-wide phone; corner radii and shadows follow the screen.
    unit_ = std::max(0.4f, std::min(w_ / 1080.0f, h_ / 1920.0f));
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* c : runtime.FindObjectsOfType<engine::Canvas>()) {
        if (c->IsActiveAndEnabled() && c->isScreenSpace() && !HasCanvasAbove(c->gameObject()))
            roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (engine::Canvas* c : roots) {
        c->localRect();  // brings the canvas up to the current screen
        canvasScale_ = c->scaleFactor();
        DrawObject(c->gameObject(), 1.0f);
    }
    list_.Flush(renderer_);
    sprites_.EndFrame();
    // Forget switches and pictures that are gone (scene loads destroy them).
    if (knobs_.size() > 64)
        knobs_.clear();
    if (lastKeys_.size() > 512)
        lastKeys_.clear();
}

}  // namespace app
