// Safe-area anchors.
#include "game/ui/safe_area.hpp"

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/screen.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

// The transform is looked up before Fit, which would otherwise compute the anchors without
// applying them.
void SafeArea::Awake() {
    rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    Fit();
}

void SafeArea::LateUpdate() {
    const auto& screen = runtime().Service<engine::Screen>();
    // The safe area is compared as well as the size, because cut-outs can change while the
    // resolution stays the same.
    if (screen.width() != fittedWidth_ || screen.height() != fittedHeight_ || screen.safeArea() != safeArea)
        Fit();
}

void SafeArea::Fit() {
    const auto& screen = runtime().Service<engine::Screen>();
    safeArea = screen.safeArea();
    fittedWidth_ = screen.width();
    fittedHeight_ = screen.height();
    const float w = static_cast<float>(fittedWidth_);
    const float h = static_cast<float>(fittedHeight_);
    // Anchors are fractions of the screen. On a 1000 by 2000 screen with a safe area from y 100
    // and 1800 high, at full width, they run from (0, 0.05) to (1, 0.95).
    minAnchor = {safeArea.x / w, safeArea.y / h};
    maxAnchor = {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h};
    if (rectTransform)
        rectTransform->SetAnchors(minAnchor, maxAnchor);
}

}  // namespace game
