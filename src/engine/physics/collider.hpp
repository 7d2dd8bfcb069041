// Base of the shapes a ray cast can hit. A collider lives in its object's local space and follows the
// object's world placement (position, rotation, scale); it takes part while it is active and enabled,
// on its object's physics layer.
#pragma once

#include <optional>

#include "engine/component.hpp"
#include "engine/physics/ray.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {

class Collider : public Component {
public:
    /// Where `ray` enters this shape within `maxDistance`, whether or not the collider takes part. A ray
    /// that starts inside the shape doesn't hit it.
    virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
};

}  // namespace engine
