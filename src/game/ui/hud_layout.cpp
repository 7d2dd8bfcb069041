// Label placement by orientation.
#include "game/ui/hud_layout.hpp"

#include "engine/runtime.hpp"
#include "engine/screen.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

void HudLayout::Apply() {
    const auto& screen = runtime().Service<engine::Screen>();
    // Recorded before the label check, so a missing label does not make LateUpdate call Apply
    // every frame.
    laidWidth_ = screen.width();
    laidHeight_ = screen.height();
    // A square screen counts as portrait.
    landscape_ = laidWidth_ > laidHeight_;
    if (!levelTag)
        return;
    const engine::Vec2 anchor = landscape_ ? landscapeAnchor : portraitAnchor;
    // Equal minimum and maximum anchors pin the label to one point, from which its position is
    // then measured.
    levelTag->SetAnchors(anchor, anchor);
    levelTag->SetAnchoredPosition(landscape_ ? landscapePosition : portraitPosition);
}

void HudLayout::LateUpdate() {
    const auto& screen = runtime().Service<engine::Screen>();
    if (screen.width() != laidWidth_ || screen.height() != laidHeight_)
        Apply();
}

}  // namespace game
