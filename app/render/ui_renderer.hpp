// Draws the engine UI widgets of the active scene generically: every active screen-space canvas in
// sorting order, each element after its parent and earlier siblings (the order the UI service hits them
// in reverse), images as the named pictures, text labels with SDL_ttf, toggles as sliding switches
// (with the high contrast switch, darker when off and marked on or off beside the knob).
// Fades (a TweenComponent of kind Fade on an element or its parents) dim the element's drawing.
// A picture that stays as it was last frame is painted once into the sprite cache and blitted; one
// that slides, grows, fades or moves by itself (the tapping hand) is drawn shape by shape.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "app/render/draw_list.hpp"
#include "app/render/sprite_cache.hpp"
#include "app/render/text_renderer.hpp"

namespace engine {
class GameObject;
class Runtime;
class Image;
class Toggle;
class TextLabel;
}  // namespace engine

namespace app {

class UiRenderer {
public:
    UiRenderer(SDL_Renderer* renderer, TextRenderer& text)
        : renderer_(renderer), text_(text), sprites_(renderer, std::size_t{8} << 20) {}

    /// Draws every screen-space canvas onto a `w` x `h` target; `dt` moves the switch knobs.
    void Draw(engine::Runtime& runtime, int w, int h, float dt);

    /// Paint still pictures once and blit them; off draws every shape every frame.
    bool useSpriteCache = true;
    const SpriteCache& sprites() const { return sprites_; }
    SpriteCache& sprites() { return sprites_; }
    /// Drops every cached picture: after a reset of the render device the textures hold nothing.
    void DropTextures() { sprites_.Clear(); }

    /// Draws a text label inside an SDL pixel rectangle with its alignment, shrinking it to fit. The
    /// glyphs are made at the font size times `fontScale` (the canvas's scale, so text is sharp at any
    /// screen size) and drawn at `scale` on top (what animations and the objects above add).
    static void DrawLabel(TextRenderer& text, const engine::TextLabel& label, SDL_FRect rect, float fontScale,
                          float scale, float alpha);

private:
    void DrawObject(engine::GameObject* object, float alpha);
    SDL_FRect ScreenRect(engine::GameObject* object) const;
    /// A picture through the cache once it is drawn as it was last frame, directly before.
    void DrawImage(const engine::Image& image, SDL_FRect rect, Rgba color);

    SDL_Renderer* renderer_;
    TextRenderer& text_;
    DrawList list_;
    int w_ = 1, h_ = 1;
    float unit_ = 1, dt_ = 0, time_ = 0;
    /// The player's high contrast switch, read at the start of each frame.
    bool highContrast_ = false;
    /// Screen pixels per unit of the canvas being drawn.
    float canvasScale_ = 1;
    /// Knob positions of the switches, 0 (off) to 1 (on), eased toward their state.
    std::unordered_map<const engine::Toggle*, float> knobs_;
    SpriteCache sprites_;
    /// Each picture's key last frame, to tell still pictures from moving ones.
    std::unordered_map<const engine::Image*, std::uint64_t> lastKeys_;
};

}  // namespace app
