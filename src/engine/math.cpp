// Rotation helpers.
#include "engine/math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-6f)
        return IdentityQuat();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any right axis perpendicular to the forward.
        r = glm::cross(Vec3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f)
            r = glm::cross(Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f)
        b = -b;
    Quat q = a * (1.0f - t) + b * t;
    const float len = glm::length(q);
    if (len < 1e-9f)
        return b;
    return q / len;
}

}  // namespace engine
