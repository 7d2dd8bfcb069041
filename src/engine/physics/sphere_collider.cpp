// Ray against sphere in world space.
#include "engine/physics/sphere_collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"

namespace engine {

// Places the sphere in the world, then takes the nearer root of a quadratic in the ray distance;
// its leading coefficient is left out because the direction has unit length.
Vec3 SphereCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    const Vec3 s = glm::abs(transform()->lossyScale());
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    const Vec3 oc = ray.origin - c;
    if (glm::dot(oc, oc) <= r * r)
        return std::nullopt;  // starts inside
    const float b = glm::dot(oc, ray.direction);
    const float disc = b * b - (glm::dot(oc, oc) - r * r);
    if (disc < 0)
        return std::nullopt;
    // Aimed at the centre from 5 units away with r 0.5: b is -5, disc 0.25 and t 4.5.
    const float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.gameObject = gameObject();
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    // A zero radius can still be hit dead centre, so it must not be divided by.
    hit.normal = r > 0 ? (hit.point - c) / r : Vec3(0);
    return hit;
}

}  // namespace engine
