// The frame: sky, board, actors, feedback.
#include "app/render/scene_renderer.hpp"

#include "app/render/palette.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"

namespace app {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextRenderer& text) : renderer_(renderer), text_(text) {}

void SceneRenderer::DrawSky(const engine::RenderSettings* settings, int w, int h) {
    const SkyColors sky = SkyFor(settings);
    const SDL_FRect full{0, 0, float(w), float(h)};
    list_.VerticalGradient({0, 0, full.w, full.h * 0.55f}, sky.top, sky.middle);
    list_.VerticalGradient({0, full.h * 0.55f - 0.5f, full.w, full.h * 0.45f + 0.5f}, sky.middle, sky.bottom);
}

void SceneRenderer::Draw(engine::Runtime& runtime, int w, int h) {
    engine::Scene* scene = runtime.scenes().GetActiveScene();
    DrawSky(scene ? &scene->renderSettings() : nullptr, w, h);
    view_ = View::Framing({0, 0, 0}, {5, 7}, w, h);
    list_.Flush(renderer_);
}

}  // namespace app
