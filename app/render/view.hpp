// The view the board is drawn with: world to SDL pixels through a perspective projection (GLM), with
// the depth kept for painter's ordering. Taken from the scene's main camera, or framed by the app
// when a scene has none.
#pragma once

#include <cstdint>

#include "engine/math.hpp"

namespace engine {
class Camera;
}

namespace app {

struct ProjectedPoint {
    engine::Vec2 screen;  ///< SDL pixels, origin top-left
    float depth = 0;      ///< distance in front of the camera along its view
    bool visible() const { return depth > 0.01f; }
};

class View {
public:
    /// The view of an engine camera on a target of `w` x `h` pixels.
    static View FromCamera(const engine::Camera& camera, int w, int h);
    /// A tilted view that fits a ground rectangle (x by z extent around `centre`) on screen.
    static View Framing(engine::Vec3 centre, engine::Vec2 size, int w, int h, float pitchDegrees = 58.0f,
                        float fovDegrees = 40.0f, float margin = 0.08f);

    ProjectedPoint Project(engine::Vec3 world) const;
    /// Pixels per world unit at a world point (for sizing flat shapes drawn facing the screen).
    float PixelsPerUnit(engine::Vec3 world) const;
    /// Camera-space direction of a world direction (for shading and facing).
    engine::Vec3 ToCamera(engine::Vec3 worldDir) const;
    engine::Vec3 eye() const { return eye_; }
    /// Where the middle of the view lies across the screen, as a fraction of its width: 0.5 unless the
    /// camera's lens is shifted.
    float middleX() const { return (1.0f + proj_[2][0]) * 0.5f; }
    /// Where the ray through an SDL pixel meets the ground plane at `height`; false when it does not
    /// (above the horizon).
    bool GroundPoint(engine::Vec2 screen, engine::Vec3& hit, float height = 0.0f) const;
    /// The same for two views that project alike, different otherwise (for cache keys).
    std::uint64_t Fingerprint() const;
    int width() const { return w_; }
    int height() const { return h_; }

private:
    engine::Mat4 view_{1.0f};
    engine::Mat4 proj_{1.0f};
    engine::Vec3 eye_{0, 0, 0};
    int w_ = 1, h_ = 1;
};

}  // namespace app
