// The pill key.
#include "app/render/badge_sprites.hpp"

#include "app/render/sprites.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "game/presentation/box_ui.hpp"

namespace app {

void DrawBadges(SpriteCache& cache, WorldPainter& w, SDL_Renderer* renderer, TextRenderer& text,
                const std::vector<BadgeLayout>& layout) {
    DrawList& list = w.list();
    for (const BadgeLayout& l : layout) {
        PaintBadgeTail(list, l);
        if (l.scale != 1.0f) {
            PaintBadgePill(list, l, w.style);  // popping in or out: a new size every frame
            continue;
        }
        const game::BoxUI& b = *l.badge;
        const bool picture = b._image && b._image->IsActiveAndEnabled();
        const bool tick = b._tick && b._tick->activeInHierarchy();
        const int face = picture ? (CatIdFromSprite(b._image->sprite) ? CatIdFromSprite(b._image->sprite)
                                                                      : b.assignedCatID)
                                 : 0;
        // Everything of the pill relative to its corner; the corner's fraction of a pixel too, so a
        // pill drawn where it was last frame is the same pixels.
        const engine::Vec2 corner(l.rect.x, l.rect.y);
        const engine::Vec2 fraction = corner - glm::floor(corner);
        SpriteKey key(30);
        key.Add(l.rect.w).Add(l.rect.h).Add(l.face.x - l.rect.x).Add(l.face.y - l.rect.y).Add(l.faceRadius);
        key.Add(l.tagRadius).Add(fraction.x).Add(fraction.y).Add(picture).Add(face).Add(tick);
        key.Add(w.style.kindSymbols).Add(w.style.uiUnit);
        cache.Draw(key.value(), corner, corner, list,
                   [&](DrawList& into) { PaintBadgePill(into, l, w.style); });
    }
    list.Flush(renderer);
    PaintBadgeCounts(text, layout);
}

}  // namespace app
