// Bisection on the viewing distance: moving back along the view only ever shrinks the rectangle's
// projection, so the smallest distance at which all corners fit is well defined.
#include "engine/camera_framing.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/camera.hpp"
#include "engine/transform.hpp"

namespace engine {

float FrameGroundRectangle(Camera& camera, Vec3 centre, Vec2 size, const GroundFraming& framing) {
    const Quat rotation = glm::angleAxis(glm::radians(framing.yawDegrees), Vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(framing.pitchDegrees), Vec3(1, 0, 0));
    const Quat inverse = glm::inverse(rotation);
    const Vec3 forward = rotation * Vec3(0, 0, 1);
    const float hx = std::abs(size.x) * 0.5f, hz = std::abs(size.y) * 0.5f;
    // Corners as offsets from the centre, in camera space (before moving back).
    const std::array<Vec3, 4> corners = {inverse * Vec3(-hx, 0, -hz), inverse * Vec3(hx, 0, -hz),
                                         inverse * Vec3(-hx, 0, hz), inverse * Vec3(hx, 0, hz)};
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float limit = std::clamp(1.0f - framing.margin, 0.05f, 1.0f);
    const float aspect = framing.aspect > 0 ? framing.aspect : camera.aspect();
    // The viewport's share of the screen narrows the view it may fill on each axis; for the whole
    // screen both shares are 1 and the sums below are those of a centred framing, bit for bit.
    const Rect& viewport = framing.viewport;
    const float spanX = aspect * viewport.width;
    const float spanY = viewport.height;

    auto fits = [&](float distance) {
        for (const Vec3& c : corners) {
            const float depth = c.z + distance;
            if (depth <= camera.nearClipPlane)
                return false;
            if (std::abs(c.x) > depth * tanHalf * spanX * limit ||
                std::abs(c.y) > depth * tanHalf * spanY * limit)
                return false;
        }
        return true;
    };

    float lo = camera.nearClipPlane;
    for (const Vec3& c : corners)
        lo = std::max(lo, camera.nearClipPlane - c.z);
    float hi = std::max(lo * 2.0f, 1.0f);
    for (int i = 0; i < 60 && !fits(hi); ++i)
        hi *= 2.0f;
    for (int i = 0; i < 60; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? hi : lo) = mid;
    }
    camera.lensShift = viewport.center() - Vec2(0.5f, 0.5f);
    camera.transform()->SetRotation(rotation);
    camera.transform()->SetPosition(centre - forward * hi);
    return hi;
}

}  // namespace engine
