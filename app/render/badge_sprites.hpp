// Badges drawn through the sprite cache: a pill at rest (not popping in or out) is one piece keyed
// by its size, its face or tick and the style; its tail and its count are drawn as before.
#pragma once

#include "app/render/badge_painter.hpp"
#include "app/render/sprite_cache.hpp"

namespace app {

void DrawBadges(SpriteCache& cache, WorldPainter& painter, SDL_Renderer* renderer, TextRenderer& text,
                const std::vector<BadgeLayout>& layout);

}  // namespace app
