// Cats and crates drawn through the sprite cache. A crate at rest is two pieces (its far and near
// halves) keyed by its shape and the view. A cat standing or sitting is five pieces, each keyed by
// what its look depends on: the shadow, the tail (by the sway's phase in 32 steps), the paws, the
// torso (by the turn of the face and where the head sits) and the collar tag, all at the cat's scale
// in steps of 1.5 %; the breathing bob only moves them. A walking or squashed cat, a selected or
// hinted crate, a swinging lid: those change every frame and are drawn directly, as before.
#pragma once

#include "app/render/actor_painter.hpp"
#include "app/render/sprite_cache.hpp"

namespace app {

void DrawCat(SpriteCache& cache, WorldPainter& painter, const game::Cat& cat, const BoxShape* insideBox);
void DrawBoxBack(SpriteCache& cache, WorldPainter& painter, const game::Box& box, const BoxShape& shape);
void DrawBoxFront(SpriteCache& cache, WorldPainter& painter, const game::Box& box, const BoxShape& shape);

}  // namespace app
