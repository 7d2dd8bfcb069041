// A box collider: an axis-aligned box of the object's local space, placed by the object's transform.
#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
};

}  // namespace engine
