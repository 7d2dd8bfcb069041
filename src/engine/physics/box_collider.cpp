// Slab test in the box's local space. The ray is carried into local space by the inverse placement
// without renormalising, so the ray parameter stays the world distance even under scale.
#include "engine/physics/box_collider.hpp"

#include <cmath>
#include <limits>

#include "engine/game_object.hpp"

namespace engine {

// Narrows one interval of ray distances, tEnter to tExit, against the box's three pairs of faces
// in turn; the axis that last raised tEnter picks the face hit and its normal.
std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Mat4 toWorld = transform()->localToWorldMatrix();
    const Mat4 toLocal = glm::inverse(toWorld);
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.0f)) - center;
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    const Vec3 half = glm::abs(size) * 0.5f;

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to these faces, where dividing could give infinity or NaN: the ray misses
        // unless its origin lies between them.
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis])
                return std::nullopt;
            continue;
        }
        // With half 0.5, o -5 and d 1 on this axis, t0 is 4.5 and t1 is 5.5.
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = axis;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit)
            return std::nullopt;
    }
    // tEnter is negative when the origin is inside the box or already past it.
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance)
        return std::nullopt;

    Vec3 localNormal(0);
    localNormal[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    // The inverse transpose keeps the normal perpendicular to its face under uneven scale.
    const Vec3 worldNormal = glm::transpose(glm::mat3(toLocal)) * localNormal;
    RaycastHit hit;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.gameObject = gameObject();
    hit.distance = tEnter;
    hit.point = ray.GetPoint(tEnter);
    hit.normal = glm::length(worldNormal) > 0 ? glm::normalize(worldNormal) : Vec3(0);
    return hit;
}

}  // namespace engine
