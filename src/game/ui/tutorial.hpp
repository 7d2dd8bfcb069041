// The tutorial hand: placed once over a target's screen projection when shown; it does not follow it.
#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class Tutorial : public engine::Component {
public:
    engine::Camera* cam = nullptr;
    /// The hand image on the screen-space canvas.
    engine::Transform* handTransform = nullptr;

    void Show(engine::Vec3 position);
    void Hide();
};

/// Keeps a hand image under the pointer (screen pixels), after all per-frame updates.
class HandFollower : public engine::Component {
public:
    engine::Transform* Hand = nullptr;

protected:
    void LateUpdate() override;
};

}  // namespace game
