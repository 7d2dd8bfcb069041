// Fits a UI element to the screen's safe area (clear of cut-outs and system bars), and keeps it fitted
// when the screen is resized or turned, or its cut-outs change.
#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/rect.hpp"

namespace engine {
class RectTransform;
}

namespace game {

class SafeArea : public engine::Component {
public:
    engine::Vec2 maxAnchor{1, 1};
    engine::Vec2 minAnchor{0, 0};
    engine::RectTransform* rectTransform = nullptr;
    /// The screen's safe area as last fitted (pixels, origin lower-left).
    engine::Rect safeArea{};

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Fit();

    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace game
