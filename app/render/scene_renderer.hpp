// Draws the active scene: the sky from its render settings, then the board and its actors seen through
// the scene's main camera in painter's order (far to near), then the world-space feedback (path lines,
// puffs), lit by the scene's ambient colour and fog, and the badges on top. It only reads the scene;
// nothing here changes the game.
#pragma once

#include <SDL.h>

#include "app/render/badge_painter.hpp"
#include "app/render/board_painter.hpp"
#include "app/render/draw_list.hpp"
#include "app/render/fog_rows.hpp"
#include "app/render/paint_style.hpp"
#include "app/render/sprite_cache.hpp"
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

    /// Draw the kinds' symbols (tests switch them off to measure them).
    bool drawKindSymbols = true;

    /// Paint still pieces once and blit them (sprite_cache.hpp); off draws every shape every frame.
    bool useSpriteCache = true;
    const SpriteCache& sprites() const { return sprites_; }
    SpriteCache& sprites() { return sprites_; }
    /// Drops every cached piece: after a reset of the render device the textures hold nothing.
    void DropTextures();

    /// The view of the last frame drawn (tests project actors through it).
    const View& view() const { return view_; }
    /// Where the badges of the last frame went.
    const std::vector<BadgeLayout>& badges() const { return badges_; }
    /// The style of the last frame.
    const PaintStyle& style() const { return style_; }

private:
    /// The sky's gradient, its colours multiplied by `light`, seen through `fog` when given.
    static void DrawSky(SDL_Renderer* renderer, const engine::RenderSettings* settings, int w, int h,
                        Rgba light, const FogRows* fog);
    /// The sky and the board, as one opaque piece while neither changes.
    void DrawBackground(WorldPainter& painter, const engine::RenderSettings* settings,
                        const std::vector<game::GridCell*>& cells, const BoardBounds& bounds, int w, int h);
    /// The scene's ambient light and fog over what is drawn so far, where they are not on the shapes
    /// already: the ambient colour multiplies everything, the fog thickens with the distance of the
    /// ground under each row of the screen.
    void LightScene(const engine::RenderSettings* settings, int w, int h);

    SDL_Renderer* renderer_;
    TextRenderer& text_;
    DrawList list_;
    View view_;
    PaintStyle style_;
    std::vector<BadgeLayout> badges_;
    SpriteCache sprites_;
    std::uint64_t lastBackground_ = 0;
    bool backgroundMoving_ = false;   // the last frame's background differed from the one before
    Rgba light_{255, 255, 255, 255};  // the scene's ambient light this frame
    bool lightOnShapes_ = false;      // laid on the shapes as drawn, not over the frame
    FogRows fog_;                     // the fog this frame, laid on the shapes (with the cache)
};

}  // namespace app
