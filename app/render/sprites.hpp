// The game's pictures, drawn as vector shapes: cat faces per kind with their symbol, the tick, the
// pointing hand, the HUD icons, cards, buttons and banners. Pictures are named as the scenes name
// them ("cat_3", "icon_restart", "card", ...); an unknown name draws a rounded panel of its colour.
#pragma once

#include <string_view>

#include "app/render/draw_list.hpp"
#include "app/render/palette.hpp"

namespace app {

/// The kind symbol (circle, triangle, star...) centred at `c` with outer radius `r`.
void PaintSymbol(DrawList& list, KindSymbol symbol, engine::Vec2 c, float r, Rgba color);
/// A round tag (light disc, dark rim) with the kind symbol in dark ink, radius `r`; without `symbol`
/// the tag is drawn blank.
void PaintKindTag(DrawList& list, KindSymbol symbol, engine::Vec2 c, float r, bool withSymbol = true);
/// A round cat face of kind `catId` filling a circle of radius `r`; closed eyes when `sleeping`. The
/// kind's tag on the collar has a radius of at least `minTagRadius` (pixels): on a small face the
/// symbol would otherwise be a blob.
void PaintCatFace(DrawList& list, int catId, engine::Vec2 c, float r, bool sleeping = false,
                  bool withSymbol = true, float minTagRadius = 0);
/// A white tick on a green disc.
void PaintTick(DrawList& list, engine::Vec2 c, float r, float alpha = 1.0f);
/// A pointing hand whose fingertip is at `tip`.
void PaintHand(DrawList& list, engine::Vec2 tip, float size, float alpha = 1.0f);

/// The cat ID of a picture named "cat_<id>", or 0.
int CatIdFromSprite(std::string_view sprite);

/// A named picture filling `rect` (SDL pixels), tinted by `color` where the picture takes a tint.
/// `unit` is the UI scale (pixels per design pixel) for line widths and corner radii; `time` (seconds)
/// moves the animated pictures (the tapping hand).
void PaintSprite(DrawList& list, std::string_view sprite, SDL_FRect rect, Rgba color, float unit,
                 float time = 0);

}  // namespace app
