// Safe-area anchors.
#include "game/ui/safe_area.hpp"

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/screen.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

void SafeArea::Awake() {
    rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    const auto& screen = runtime().Service<engine::Screen>();
    safeArea = screen.safeArea();
    const float w = static_cast<float>(screen.width());
    const float h = static_cast<float>(screen.height());
    minAnchor = {safeArea.x / w, safeArea.y / h};
    maxAnchor = {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h};
    if (rectTransform)
        rectTransform->SetAnchors(minAnchor, maxAnchor);
}

}  // namespace game
