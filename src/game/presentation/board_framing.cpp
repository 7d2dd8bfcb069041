// Framing rules by orientation, through the engine's ground-rectangle framing, inside the safe area.
#include "game/presentation/board_framing.hpp"

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/camera_framing.hpp"
#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/screen.hpp"

namespace game {

namespace {

/// The safe area as fractions of a `width` x `height` screen, cut to the screen; the whole screen when
/// nothing of it is left (or it is not a number). A safe area that is the whole screen gives exactly
/// (0, 0, 1, 1).
engine::Rect SafeViewport(const engine::Rect& safe, int width, int height) {
    const float w = float(width), h = float(height);
    const float x0 = std::clamp(safe.xMin() / w, 0.0f, 1.0f), x1 = std::clamp(safe.xMax() / w, 0.0f, 1.0f);
    const float y0 = std::clamp(safe.yMin() / h, 0.0f, 1.0f), y1 = std::clamp(safe.yMax() / h, 0.0f, 1.0f);
    if (!(x1 > x0) || !(y1 > y0))
        return {0.0f, 0.0f, 1.0f, 1.0f};
    return engine::Rect::MinMax({x0, y0}, {x1, y1});
}

}  // namespace

void BoardFraming::Frame() {
    const auto& screen = runtime().Service<engine::Screen>();
    framedWidth_ = screen.width();
    framedHeight_ = screen.height();
    framedSafeArea_ = screen.safeArea();
    landscape_ = framedWidth_ > framedHeight_;
    if (!cam)
        return;
    const engine::Rect viewport = SafeViewport(framedSafeArea_, framedWidth_, framedHeight_);
    if (landscape_) {
        // The HUD sits in the corners beside the board: the board may use the full height.
        const engine::Vec2 size(boardSize.x + kRim, boardSize.y + kRim);
        engine::GroundFraming whole;
        whole.margin = 0.04f;
        engine::GroundFraming safe = whole;
        safe.viewport = viewport;
        // Landscape keeps the fog as it is on the whole screen; cut-outs that move the camera back
        // move the fog back as far.
        const float wholeDistance = engine::FrameGroundRectangle(*cam, engine::Vec3(0, 0, 0), size, whole);
        const float distance = engine::FrameGroundRectangle(*cam, engine::Vec3(0, 0, 0), size, safe);
        SetFogPushBack(std::max(0.0f, distance - wholeDistance));
    } else {
        // Half the HUD's room is taken from the far side, so the board sits a little low.
        const engine::Vec3 centre(0, 0, kPortraitHudRoom * 0.25f);
        const engine::Vec2 size(boardSize.x + kRim, boardSize.y + kRim + kPortraitHudRoom);
        engine::GroundFraming usual;
        usual.aspect = kUsualPortraitAspect;
        engine::GroundFraming safe;
        safe.viewport = viewport;
        const float usualDistance = engine::FrameGroundRectangle(*cam, centre, size, usual);
        const float distance = engine::FrameGroundRectangle(*cam, centre, size, safe);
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
    if (screen.width() != framedWidth_ || screen.height() != framedHeight_ ||
        screen.safeArea() != framedSafeArea_)
        Frame();
}

}  // namespace game
