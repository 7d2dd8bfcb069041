// Ray casts test every collider: boards hold a few dozen, and casts happen once per touch.
#include "engine/physics/physics.hpp"

#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/runtime.hpp"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) const {
    std::optional<RaycastHit> best;
    if (!(maxDistance >= 0))
        return best;
    for (Collider* c : runtime_.FindObjectsOfType<Collider>()) {
        if (!c->IsActiveAndEnabled() || !(layerMask & LayerBit(c->gameObject()->layer())))
            continue;
        auto hit = c->Raycast(ray, maxDistance);
        if (hit && (!best || hit->distance < best->distance))
            best = hit;
    }
    return best;
}

}  // namespace engine
