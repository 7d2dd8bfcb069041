// The settings panel: sound, vibration and music switches as toggles, and the accessibility switches
// (reduce motion, larger badges, high contrast). The toggles show the stored
// switches when the panel starts, before any listener is attached, so showing them writes nothing back.
#pragma once

#include "engine/component.hpp"

namespace engine {
class Toggle;
}

namespace game {

class SettingsPanel : public engine::Component {
public:
    /// On means music is heard.
    engine::Toggle* musicToggle = nullptr;
    /// On means sound effects are heard.
    engine::Toggle* sfxToggle = nullptr;
    /// On means vibration is allowed.
    engine::Toggle* hapticToggle = nullptr;
    /// On means no decorative motion.
    engine::Toggle* reduceMotionToggle = nullptr;
    /// On means bigger badges on the boxes.
    engine::Toggle* largerBadgesToggle = nullptr;
    /// On means deeper colours and a rimmed selection.
    engine::Toggle* highContrastToggle = nullptr;

protected:
    void Start() override;
};

}  // namespace game
