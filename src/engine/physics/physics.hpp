// The physics service of a runtime: ray casts against the colliders of the active scene and of the
// objects kept alive across loads. Get it with `runtime.Service<engine::Physics>()`.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/physics/ray.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {

class Runtime;

/// A set of physics layers, one bit per layer (bit n = layer n).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : LayerMask{0};
}

class Physics {
public:
    explicit Physics(Runtime& runtime) : runtime_(runtime) {}

    /// The nearest collider that `ray` enters within `maxDistance`, among active and enabled colliders
    /// whose object's layer is in `layerMask`. Of two at the same distance the first found wins.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                      LayerMask layerMask = kAllLayers) const;

private:
    Runtime& runtime_;
};

}  // namespace engine
