// A sphere collider. Under a non-uniform scale it stays a sphere, its radius scaled by the largest
// axis of the object's world scale.
#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
    Vec3 worldCenter() const;
    float worldRadius() const;
};

}  // namespace engine
