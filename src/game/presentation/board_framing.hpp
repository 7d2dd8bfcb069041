// Keeps the game camera framing the board for the current screen: in a portrait screen the board fills
// the width with room above it for the HUD; in a landscape or wide one the HUD moves to the corners and
// the board takes the whole height. Only the safe area counts (the part clear of a notch or a home
// indicator, where the HUD sits too): the board is fitted into it and centred on it through the
// camera's lens shift, and with no cut-outs that is the whole screen. It frames again whenever the
// screen changes size or its safe area changes, so a window that is resized or turned keeps the board
// whole and as large as the screen allows.
#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/rect.hpp"

namespace engine {
class Camera;
}

namespace game {

class BoardFraming : public engine::Component {
public:
    engine::Camera* cam = nullptr;
    /// The board's columns and rows.
    engine::Vec2 boardSize{1, 1};

    /// Frames the board for the screen and its safe area as they are now.
    void Frame();
    /// Whether the last framing was for a landscape (wider than tall) screen.
    bool landscape() const { return landscape_; }
    /// How much further back than on the usual portrait screen (in landscape: than on the same screen
    /// without cut-outs) the last framing put the camera, as the scene's render settings hold it for
    /// the fog.
    float fogPushBack() const;

    /// Room around the board, in cells: the rim, and in portrait the HUD above it.
    static constexpr float kRim = 0.8f;
    static constexpr float kPortraitHudRoom = 0.6f;
    /// The portrait screen the levels' lighting is made on (9:16, as 540 x 960). A narrower one moves
    /// the camera back, and the fog of the active scene with it.
    static constexpr float kUsualPortraitAspect = 9.0f / 16.0f;

protected:
    void LateUpdate() override;

private:
    int framedWidth_ = 0, framedHeight_ = 0;
    engine::Rect framedSafeArea_{};
    bool landscape_ = false;

    void SetFogPushBack(float distance);
};

}  // namespace game
