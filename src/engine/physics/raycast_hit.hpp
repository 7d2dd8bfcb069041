// What a ray cast reports about the collider it hit.
#pragma once

#include "engine/math.hpp"

namespace engine {

class Collider;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    /// World point where the ray enters the collider.
    Vec3 point{0, 0, 0};
    /// Unit surface normal there, in world space.
    Vec3 normal{0, 0, 0};
    /// Distance from the ray's origin, in world units.
    float distance = 0;
};

}  // namespace engine
