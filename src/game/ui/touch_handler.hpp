// Turns a finger touching the screen into the selection of a cat or a box: touches on the user interface
// are ignored, otherwise a ray from the game camera through the touch point picks the nearest collider
// on the chosen layers.
#pragma once

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/input.hpp"
#include "engine/physics/physics.hpp"

namespace engine {
class Camera;
}

namespace game {

class Box;
class Cat;

namespace ui::metalayer {

class TouchHandler : public engine::Component {
public:
    engine::Event<Cat*> onClickCat;
    engine::Event<Box*> onClickBox;
    engine::Camera* cam = nullptr;
    engine::LayerMask layerMask = engine::kAllLayers;

    /// How far the ray reaches, in world units.
    static constexpr float kMaxDistance = 1000.0f;

    void HandleFingerTap(const engine::Finger& finger);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The runtime's input outlives every level: the subscription ends with the handler.
    engine::ScopedConnection _subscription;
};

}  // namespace ui::metalayer
}  // namespace game
