// A ray in world space: an origin and a unit direction.
#pragma once

#include "engine/math.hpp"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    /// The direction is normalised; a zero direction becomes +z.
    Ray(Vec3 o, Vec3 d) : origin(o) {
        const float len = glm::length(d);
        direction = len > 1e-12f ? d / len : Vec3(0, 0, 1);
    }
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
