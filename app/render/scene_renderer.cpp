// The frame: sky, board, path lines, actors back to front, puffs, developer boxes, lighting, badges.
#include "app/render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/render/actor_painter.hpp"
#include "app/render/actor_sprites.hpp"
#include "app/render/badge_painter.hpp"
#include "app/render/badge_sprites.hpp"
#include "app/render/board_painter.hpp"
#include "app/render/effects_painter.hpp"
#include "app/render/gradient_strip.hpp"
#include "app/render/palette.hpp"
#include "app/render/world_painter.hpp"
#include "engine/anim/particle_effect.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/line_renderer.hpp"
#include "engine/render_settings.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/grid_manager.hpp"
#include "game/flow/game_settings.hpp"
#include "game/presentation/box_ui.hpp"
#include "game/presentation/path_line.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"

namespace app {

namespace {

constexpr std::size_t kMinSpriteBudget = std::size_t{48} << 20;

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextRenderer& text)
    : renderer_(renderer), text_(text), sprites_(renderer) {}

void SceneRenderer::DropTextures() {
    sprites_.Clear();
    lastBackground_ = 0;
}

void SceneRenderer::DrawSky(SDL_Renderer* renderer, const engine::RenderSettings* settings, int w, int h,
                            Rgba light, const FogRows* fog) {
    // Two gradients, top to middle over the upper 55 % and middle to bottom below.
    SkyColors sky = SkyFor(settings);
    sky.top = sky.top.Modulate(light);
    sky.middle = sky.middle.Modulate(light);
    sky.bottom = sky.bottom.Modulate(light);
    const float split = float(h) * 0.55f;
    DrawVerticalStrip(
        renderer, {0, 0, w, h},
        [&](float y) {
            const Rgba c = y < split - 0.5f
                               ? sky.top.Mix(sky.middle, y / split)
                               : sky.middle.Mix(sky.bottom, (y - (split - 0.5f)) / (float(h) - split + 0.5f));
            return fog ? fog->Over(c, fog->RowAlpha(int(std::floor(y)))) : c;
        },
        false);
}

void SceneRenderer::LightScene(const engine::RenderSettings* settings, int w, int h) {
    if (!settings)
        return;
    list_.Flush(renderer_);
    const Rgba ambient = Rgba::From(settings->ambientLight);
    if (!lightOnShapes_ && (ambient.r < 253 || ambient.g < 253 || ambient.b < 253)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
        SDL_SetRenderDrawColor(renderer_, ambient.r, ambient.g, ambient.b, 255);
        SDL_RenderFillRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (fog_.any())
        return;  // on the shapes already
    const FogRows fog = FogRows::Of(settings, view_, w, h);
    if (!fog.any())
        return;
    DrawVerticalStrip(
        renderer_, {0, fog.first(), w, fog.end() - fog.first()},
        [&](float y) {
            Rgba c = fog.color();
            c.a = fog.RowAlpha(int(std::floor(y)));
            return c;
        },
        true);
}

void SceneRenderer::Draw(engine::Runtime& runtime, int w, int h) {
    engine::Scene* scene = runtime.scenes().GetActiveScene();
    const engine::RenderSettings* settings = scene ? &scene->renderSettings() : nullptr;
    style_.kindSymbols = drawKindSymbols;
    style_.reduceMotion = game::GameSettings::IsReduceMotionOn();
    style_.largerBadges = game::GameSettings::IsLargerBadgesOn();
    style_.highContrast = game::GameSettings::IsHighContrastOn();
    // The same unit in either orientation: a 960 x 540 window reads like a 540 x 960 one.
    style_.uiUnit = std::min(float(std::max(w, h)) / 960.0f, float(std::min(w, h)) / 540.0f);

    // With the cache, the ambient light multiplies every shape and piece as it is drawn instead of the
    // finished frame: the same pixels (to rounding) without a full-screen modulate pass, which SDL's
    // software renderer makes slow.
    light_ = Rgba{255, 255, 255, 255};
    if (settings) {
        const Rgba ambient = Rgba::From(settings->ambientLight);
        if (ambient.r < 253 || ambient.g < 253 || ambient.b < 253)
            light_ = Rgba{ambient.r, ambient.g, ambient.b, 255};
    }
    lightOnShapes_ = useSpriteCache && (light_.r != 255 || light_.g != 255 || light_.b != 255);
    const Rgba onShapes = lightOnShapes_ ? light_ : Rgba{255, 255, 255, 255};
    list_.tint = onShapes;
    sprites_.tint = onShapes;

    // What a frame shows takes about three screens of pieces (the background is one); with less room
    // than that on a large screen the cache would paint again every frame what it dropped.
    sprites_.SetBudget(std::max(kMinSpriteBudget, std::size_t(w) * std::size_t(h) * 4 * 5));

    const auto cells = runtime.FindObjectsOfType<game::GridCell>();
    const BoardBounds bounds = BoundsOf(cells);
    if (engine::Camera* cam = engine::Camera::main(runtime))
        view_ = View::FromCamera(*cam, w, h);
    else if (!bounds.empty)
        view_ = View::Framing(bounds.centre(), bounds.size() + engine::Vec2(0.8f, 1.4f), w, h);
    else
        view_ = View::Framing({0, 0, 0}, {5, 7}, w, h);

    // With the cache the fog, like the light, goes on each shape and piece as it is drawn.
    fog_ = useSpriteCache ? FogRows::Of(settings, view_, w, h) : FogRows();
    list_.fog = fog_.any() ? &fog_ : nullptr;
    sprites_.fog = list_.fog;

    WorldPainter painter(view_, list_);
    painter.style = style_;
    DrawBackground(painter, settings, cells, bounds, w, h);

    const float now = float(runtime.time().time());
    PaintPathLines(painter, runtime.FindObjectsOfType<engine::LineRenderer>(),
                   runtime.FindObjectsOfType<game::PathLine>(), now);

    // Actors back to front; cats sitting in a box are drawn between the box's far and near halves.
    struct Actor {
        float depth;
        game::Box* box = nullptr;
        game::Cat* cat = nullptr;
        BoxShape shape;
        std::vector<game::Cat*> inside;
    };
    std::vector<Actor> actors;
    for (game::Box* b : runtime.FindObjectsOfType<game::Box>()) {
        Actor a{view_.Project(b->transform()->position()).depth, b, nullptr, ShapeOf(*b), {}};
        actors.push_back(std::move(a));
    }
    for (game::Cat* c : runtime.FindObjectsOfType<game::Cat>()) {
        Actor* holder = nullptr;
        // Seated cats are the box's children; a cat jumping in is over its footprint already.
        for (Actor& a : actors) {
            if (a.box && c->transform()->IsChildOf(a.box->transform()))
                holder = &a;
        }
        for (Actor& a : actors) {
            if (!holder && a.box && c->gameObject()->activeInHierarchy() &&
                Covers(a.shape, c->transform()->position()))
                holder = &a;
        }
        if (holder)
            holder->inside.push_back(c);
        else
            actors.push_back({view_.Project(c->transform()->position()).depth, nullptr, c, {}, {}});
    }
    std::stable_sort(actors.begin(), actors.end(),
                     [](const Actor& a, const Actor& b) { return a.depth > b.depth; });
    const bool cached = useSpriteCache;
    auto cat = [&](const game::Cat& c, const BoxShape* box) {
        if (cached)
            DrawCat(sprites_, painter, c, box);
        else
            PaintCat(painter, c, box);
    };
    // The actors' pieces to paint (a whole level's at its first frame) are painted together, on
    // threads where there are several; the frame is drawn the same. No thread is started while the
    // fonts' library may still be loading (the first frame): its start would wait for the loader.
    if (cached)
        sprites_.BeginBatch([this] { return !text_.StillOpening(); });
    for (Actor& a : actors) {
        if (a.cat) {
            cat(*a.cat, nullptr);
            continue;
        }
        if (cached)
            DrawBoxBack(sprites_, painter, *a.box, a.shape);
        else
            PaintBoxBack(painter, *a.box, a.shape);
        std::sort(a.inside.begin(), a.inside.end(), [this](game::Cat* x, game::Cat* y) {
            return view_.Project(x->transform()->position()).depth >
                   view_.Project(y->transform()->position()).depth;
        });
        if (a.shape.visible) {
            for (game::Cat* c : a.inside)
                cat(*c, &a.shape);
        }
        if (cached)
            DrawBoxFront(sprites_, painter, *a.box, a.shape);
        else
            PaintBoxFront(painter, *a.box, a.shape);
    }
    if (cached)
        sprites_.EndBatch();

    PaintPuffs(painter, runtime.FindObjectsOfType<engine::ParticleEffect>());
    if (showNavigationBoxes) {
        for (game::GridManager* g : runtime.FindObjectsOfType<game::GridManager>())
            PaintDebugBoxes(painter, g->DebugBoxes());
    }
    LightScene(settings, w, h);
    // The badges are not lit.
    list_.tint = Rgba{255, 255, 255, 255};
    sprites_.tint = Rgba{255, 255, 255, 255};
    list_.fog = nullptr;
    sprites_.fog = nullptr;
    badges_ = LayOutBadges(painter, runtime.FindObjectsOfType<game::BoxUI>(), &text_);
    if (useSpriteCache)
        DrawBadges(sprites_, painter, renderer_, text_, badges_);
    else
        PaintBadges(painter, renderer_, text_, badges_);
    list_.Flush(renderer_);
    sprites_.EndFrame();
}

void SceneRenderer::DrawBackground(WorldPainter& painter, const engine::RenderSettings* settings,
                                   const std::vector<game::GridCell*>& cells, const BoardBounds& bounds,
                                   int w, int h) {
    const Rgba light = lightOnShapes_ ? light_ : Rgba{255, 255, 255, 255};
    auto paint = [&](DrawList& list) {
        WorldPainter p(view_, list);
        p.style = style_;
        list.tint = light;
        PaintBoard(p, cells, bounds);
    };
    if (!useSpriteCache) {
        DrawSky(renderer_, settings, w, h, light, nullptr);
        paint(painter.list());
        return;
    }
    SpriteKey key(1);
    key.Add(view_.Fingerprint()).Add(w).Add(h);
    const SkyColors sky = SkyFor(settings);
    key.Add(sky.top).Add(sky.middle).Add(sky.bottom).Add(light);
    key.Add(style_.kindSymbols).Add(style_.reduceMotion).Add(style_.largerBadges).Add(style_.highContrast);
    key.Add(style_.uiUnit);
    for (const game::GridCell* c : cells) {
        const engine::Vec3 p = c->transform()->position();
        key.Add(p.x).Add(p.y).Add(p.z).Add(c->indexI).Add(c->indexJ).Add(c->gameObject()->CompareTag("Rock"));
    }
    // A background that changes every frame (the camera moving) is drawn directly: painting it into a
    // texture first would only add work. So is a new one (the first frame, a new level): on SDL's
    // software renderer its shapes are filled straight into the window's pixels, which costs less than
    // painting a texture of the whole screen (fresh memory) and copying it.
    const bool still = key.value() == lastBackground_;
    lastBackground_ = key.value();
    if (!still) {
        DrawSky(renderer_, settings, w, h, light, fog_.any() ? &fog_ : nullptr);
        paint(painter.list());
        return;
    }
    // The light is in the piece already, and the cache lays the fog on its rows (the key has the fog).
    sprites_.tint = Rgba{255, 255, 255, 255};
    sprites_.Draw(key.value(), {0, 0}, {0, 0}, painter.list(), paint, true,
                  [&](SDL_Renderer* r) { DrawSky(r, settings, w, h, light, nullptr); }, {w, h});
    sprites_.tint = light;
}

}  // namespace app
