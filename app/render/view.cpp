// Projection in the engine's left-handed frame (x right, y up, z forward), matching engine::Camera,
// so what the app draws is exactly where the game's ray casts look.
#include "app/render/view.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera.hpp"
#include "engine/transform.hpp"

namespace app {

using engine::Vec3;

View View::FromCamera(const engine::Camera& camera, int w, int h) {
    View v;
    v.w_ = std::max(1, w);
    v.h_ = std::max(1, h);
    v.view_ = camera.worldToCameraMatrix();
    // The camera's own projection (lens shift included), so what is drawn is where taps land.
    v.proj_ = camera.projectionMatrix(float(v.w_) / float(v.h_));
    v.eye_ = camera.transform()->position();
    return v;
}

View View::Framing(Vec3 centre, engine::Vec2 size, int w, int h, float pitch, float fov, float margin) {
    View v;
    v.w_ = std::max(1, w);
    v.h_ = std::max(1, h);
    const float aspect = float(v.w_) / float(v.h_);
    const engine::Quat rot = glm::angleAxis(glm::radians(pitch), Vec3(1, 0, 0));
    const engine::Quat inv = glm::inverse(rot);
    const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
    const float limit = 1.0f - margin;
    // Smallest distance at which every corner fits, found by bisection as the projection only
    // shrinks when moving back.
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const Vec3 corners[4] = {inv * Vec3(-hx, 0, -hz), inv * Vec3(hx, 0, -hz), inv * Vec3(-hx, 0, hz),
                             inv * Vec3(hx, 0, hz)};
    auto fits = [&](float d) {
        for (const Vec3& c : corners) {
            const float depth = c.z + d;
            if (depth <= 0.3f || std::abs(c.x) > depth * tanHalf * aspect * limit ||
                std::abs(c.y) > depth * tanHalf * limit)
                return false;
        }
        return true;
    };
    float lo = 0.3f, hi = 1.0f;
    for (int i = 0; i < 40 && !fits(hi); ++i)
        hi *= 2.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? hi : lo) = mid;
    }
    v.eye_ = centre - (rot * Vec3(0, 0, 1)) * hi;
    const engine::Mat4 placement = glm::translate(engine::Mat4(1.0f), v.eye_) * glm::mat4_cast(rot);
    v.view_ = glm::inverse(placement);
    v.proj_ = glm::perspectiveLH_NO(glm::radians(fov), aspect, 0.3f, 1000.0f);
    return v;
}

ProjectedPoint View::Project(Vec3 world) const {
    const engine::Vec4 cam = view_ * engine::Vec4(world, 1.0f);
    const engine::Vec4 clip = proj_ * cam;
    const float wdiv = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const float nx = clip.x / wdiv, ny = clip.y / wdiv;
    return {{(nx + 1.0f) * 0.5f * float(w_), (1.0f - ny) * 0.5f * float(h_)}, cam.z};
}

float View::PixelsPerUnit(Vec3 world) const {
    const engine::Vec4 cam = view_ * engine::Vec4(world, 1.0f);
    const float depth = std::max(cam.z, 0.05f);
    // proj_[1][1] is 1 / tan(fov / 2): a unit at that depth spans this many half-heights.
    return proj_[1][1] / depth * 0.5f * float(h_);
}

bool View::GroundPoint(engine::Vec2 screen, Vec3& hit, float height) const {
    const engine::Mat4 inv = glm::inverse(proj_ * view_);
    const float nx = screen.x / float(w_) * 2.0f - 1.0f, ny = 1.0f - screen.y / float(h_) * 2.0f;
    engine::Vec4 a = inv * engine::Vec4(nx, ny, -1.0f, 1.0f), b = inv * engine::Vec4(nx, ny, 1.0f, 1.0f);
    if (std::abs(a.w) < 1e-9f || std::abs(b.w) < 1e-9f)
        return false;
    const Vec3 from = Vec3(a) / a.w, to = Vec3(b) / b.w;
    const Vec3 dir = to - from;
    if (dir.y > -1e-6f)
        return false;  // looking level or up: no ground there
    const float t = (height - from.y) / dir.y;
    if (t < 0)
        return false;
    hit = from + dir * t;
    return true;
}

std::uint64_t View::Fingerprint() const {
    // FNV-1a over the matrices and the size.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&view_, sizeof view_);
    mix(&proj_, sizeof proj_);
    mix(&w_, sizeof w_);
    mix(&h_, sizeof h_);
    return h;
}

Vec3 View::ToCamera(Vec3 dir) const {
    return Vec3(view_ * engine::Vec4(dir, 0.0f));
}

}  // namespace app
