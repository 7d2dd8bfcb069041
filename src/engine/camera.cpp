// Perspective projection with GLM, in the engine's left-handed frame (x right, y up, z forward).
#include "engine/camera.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/screen.hpp"

namespace engine {

Camera* Camera::main(Runtime& runtime) {
    for (Camera* c : runtime.FindObjectsOfType<Camera>()) {
        if (c->IsActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera"))
            return c;
    }
    return nullptr;
}

Camera* Camera::main() {
    Runtime* rt = Runtime::Current();
    return rt ? main(*rt) : nullptr;
}

int Camera::pixelWidth() const {
    return runtime().Service<Screen>().width();
}

int Camera::pixelHeight() const {
    return runtime().Service<Screen>().height();
}

float Camera::aspect() const {
    return runtime().Service<Screen>().aspect();
}

Mat4 Camera::worldToCameraMatrix() const {
    // The inverse of the camera's placement without its scale: a scaled camera object sees the same.
    const Mat4 placement =
        glm::translate(Mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::inverse(placement);
}

Mat4 Camera::projectionMatrix() const {
    return projectionMatrix(aspect());
}

Mat4 Camera::projectionMatrix(float targetAspect) const {
    Mat4 m = glm::perspectiveLH_NO(glm::radians(fieldOfView), targetAspect, nearClipPlane, farClipPlane);
    // Clip w is the depth, so adding the depth times the shift to clip x and y moves every point by the
    // same part of the screen (normalised coordinates span 2 across it).
    m[2][0] += 2.0f * lensShift.x;
    m[2][1] += 2.0f * lensShift.y;
    return m;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x + 1.0f) * 0.5f * float(pixelWidth()), (ndc.y + 1.0f) * 0.5f * float(pixelHeight()),
            view.z};
}

Vec3 Camera::ViewDirection(Vec2 screen) const {
    // Undo the lens shift first: what remains is the centred projection's picture.
    const float ndcX = 2.0f * screen.x / float(pixelWidth()) - 1.0f - 2.0f * lensShift.x;
    const float ndcY = 2.0f * screen.y / float(pixelHeight()) - 1.0f - 2.0f * lensShift.y;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 dir = ViewDirection(Vec2(screen));
    return transform()->position() + transform()->rotation() * (dir * screen.z);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    const Vec3 dir = transform()->rotation() * ViewDirection(Vec2(screen));
    return Ray(transform()->position() + dir * nearClipPlane, dir);
}

}  // namespace engine
