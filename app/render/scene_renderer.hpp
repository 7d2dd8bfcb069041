// Draws the active scene: the sky from its render settings, then the board and its actors seen through
// the scene's main camera in painter's order (far to near), then the world-space feedback (path lines,
// puffs). It only reads the scene; nothing here changes the game.
#pragma once

#include <SDL.h>

#include "app/render/draw_list.hpp"
#include "app/render/text_renderer.hpp"
#include "app/render/view.hpp"

namespace engine {
class Runtime;
struct RenderSettings;
}  // namespace engine

namespace app {

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, TextRenderer& text);

    /// Draws one frame of the active scene onto a target of `w` x `h` pixels.
    void Draw(engine::Runtime& runtime, int w, int h);

    /// Draw the navigation grid's debug boxes over the board.
    bool showNavigationBoxes = false;

    /// The view of the last frame drawn (tests project actors through it).
    const View& view() const { return view_; }

private:
    void DrawSky(const engine::RenderSettings* settings, int w, int h);

    SDL_Renderer* renderer_;
    TextRenderer& text_;
    DrawList list_;
    View view_;
};

}  // namespace app
