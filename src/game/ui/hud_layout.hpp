// Moves the HUD's level label with the screen's orientation: centred at the top of a portrait screen,
// beside the settings button in the top-left corner of a landscape one (where the board takes the whole
// height and the top middle is the board's). It follows the screen when it turns or is resized.
#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class RectTransform;
}

namespace game {

class HudLayout : public engine::Component {
public:
    /// The element holding the level label.
    engine::RectTransform* levelTag = nullptr;
    /// Anchor point and position of the label in each orientation (position in pixels).
    engine::Vec2 portraitAnchor{0.5f, 0.5f}, portraitPosition{0, 0};
    engine::Vec2 landscapeAnchor{0, 0.5f}, landscapePosition{0, 0};

    /// Places the label for the screen as it is now.
    void Apply();
    bool landscape() const { return landscape_; }

protected:
    void LateUpdate() override;

private:
    int laidWidth_ = 0, laidHeight_ = 0;
    bool landscape_ = false;
};

}  // namespace game
