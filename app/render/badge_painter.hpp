// The badges on the boxes: one pill per accepted kind with the kind's face (or a tick once a big box
// has its kind) and the count still to come. Badges are laid out in screen space before they are drawn:
// the count has a minimum size in screen pixels (it grows with the window, never shrinks with the
// board), the pills of a box sit in a row on the box's top, and pills that would cover each other are
// pushed apart. Only the face shrinks when a box is narrow; the number never does, and the kind's tag
// on the face keeps a size that follows the number's, so its symbol still reads.
#pragma once

#include <SDL.h>

#include <vector>

#include "app/render/text_renderer.hpp"
#include "app/render/world_painter.hpp"

namespace game {
class BoxUI;
}

namespace app {

struct BadgeLayout {
    game::BoxUI* badge = nullptr;
    SDL_FRect rect{};   ///< the pill at full size (SDL pixels)
    engine::Vec2 face;  ///< centre of the face (or tick)
    float faceRadius = 0;
    float tagRadius = 0;  ///< the kind's tag on the face, never much smaller than the count's digits
    engine::Vec2 count;   ///< centre of the count text
    float countPx = 0;    ///< font size of the count
    bool showsCount = false;
    float scale = 1;    ///< the "Show"/"Hide" animation, 0 to 1
    engine::Vec2 tail;  ///< where the pill points: the top of its box
    float depth = 0;
};

/// Font size of the counts on a screen: at least 18 px on a 540 x 960 screen, growing with it.
float BadgeCountPx(const PaintStyle& style);

/// Where every visible badge goes this frame; `text` measures the counts (null: estimated).
std::vector<BadgeLayout> LayOutBadges(const WorldPainter& painter, const std::vector<game::BoxUI*>& badges,
                                      TextRenderer* text);

/// The pill of a badge as drawn now (its "Show"/"Hide" scale applied).
SDL_FRect BadgePillRect(const BadgeLayout& layout);
/// The little tail under a pill that points at its box.
void PaintBadgeTail(DrawList& list, const BadgeLayout& layout);
/// The pill: its shadow, paper, outline, and the face or tick.
void PaintBadgePill(DrawList& list, const BadgeLayout& layout, const PaintStyle& style);
/// The counts, over every pill.
void PaintBadgeCounts(TextRenderer& text, const std::vector<BadgeLayout>& layout);

/// Draws laid-out badges, far ones first: tail and pill of each, then the counts. Flushes the list
/// for the count texts.
void PaintBadges(WorldPainter& painter, SDL_Renderer* renderer, TextRenderer& text,
                 const std::vector<BadgeLayout>& layout);

}  // namespace app
