// Framing rules by orientation, through the engine's ground-rectangle framing.
#include "game/presentation/board_framing.hpp"

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/camera_framing.hpp"
#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/screen.hpp"

namespace game {

void BoardFraming::Frame() {
    const auto& screen = runtime().Service<engine::Screen>();
    framedWidth_ = screen.width();
    framedHeight_ = screen.height();
    landscape_ = framedWidth_ > framedHeight_;
    if (!cam)
        return;
    if (landscape_) {
        // The HUD sits in the corners beside the board: the board may use the full height.
        engine::GroundFraming framing;
        framing.margin = 0.04f;
        engine::FrameGroundRectangle(*cam, engine::Vec3(0, 0, 0),
                                     engine::Vec2(boardSize.x + kRim, boardSize.y + kRim), framing);
        SetFogPushBack(0);
    } else {
        // Half the HUD's room is taken from the far side, so the board sits a little low.
        const engine::Vec3 centre(0, 0, kPortraitHudRoom * 0.25f);
        const engine::Vec2 size(boardSize.x + kRim, boardSize.y + kRim + kPortraitHudRoom);
        engine::GroundFraming usual;
        usual.aspect = kUsualPortraitAspect;
        const float usualDistance = engine::FrameGroundRectangle(*cam, centre, size, usual);
        const float distance = engine::FrameGroundRectangle(*cam, centre, size);
        SetFogPushBack(std::max(0.0f, distance - usualDistance));
    }
}

void BoardFraming::SetFogPushBack(float distance) {
    if (engine::Scene* scene = gameObject()->scene())
        scene->renderSettings().fogPushBack = distance;
}

float BoardFraming::fogPushBack() const {
    const engine::Scene* scene = gameObject()->scene();
    return scene ? scene->renderSettings().fogPushBack : 0.0f;
}

void BoardFraming::LateUpdate() {
    const auto& screen = runtime().Service<engine::Screen>();
    if (screen.width() != framedWidth_ || screen.height() != framedHeight_)
        Frame();
}

}  // namespace game
