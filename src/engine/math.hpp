// Vector, quaternion and colour types of the engine (GLM underneath), and the few helpers the game uses
// that GLM does not spell the same way: look rotations, normalised interpolation, distances.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour with r, g, b, a in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};

inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// The rotation whose forward (+z) looks along `forward`, with `up` as up. A zero direction gives the
/// identity; a direction parallel to `up` keeps a stable roll.
Quat LookRotation(Vec3 forward, Vec3 up = kWorldUp);

/// Normalised linear interpolation between two rotations, `t` clamped to [0, 1], along the shorter arc.
Quat Nlerp(Quat a, Quat b, float t);

inline float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
inline float SqrMagnitude(Vec3 v) {
    return glm::dot(v, v);
}

/// Rotates a vector by a quaternion.
inline Vec3 Rotate(Quat q, Vec3 v) {
    return q * v;
}

}  // namespace engine
