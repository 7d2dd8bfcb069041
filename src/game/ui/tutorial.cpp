// Tutorial hand placement and the pointer-following hand.
#include "game/ui/tutorial.hpp"

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/runtime.hpp"

namespace game {

// Show activates the object and projects the world position once, while HandFollower copies the
// pointer position to its hand on every LateUpdate.
void Tutorial::Show(engine::Vec3 position) {
    gameObject()->SetActive(true);
    // Without a camera or hand, the object still becomes active.
    if (cam && handTransform)
        handTransform->SetPosition(cam->WorldToScreenPoint(position));
}

void Tutorial::Hide() {
    gameObject()->SetActive(false);
}

void HandFollower::LateUpdate() {
    if (!Hand)
        return;
    const engine::Vec2 p = runtime().input().pointerPosition();
    Hand->SetPosition(engine::Vec3(p.x, p.y, 0));
}

}  // namespace game
