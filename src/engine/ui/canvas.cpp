// Canvas placement.
#include "engine/ui/canvas.hpp"

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/screen.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Canvas::Awake() {
    // The UI service installs the pointer hit test when it is first made.
    runtime().Service<UiSystem>();
}

Rect Canvas::localRect() {
    if (!isScreenSpace()) {
        if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
            const Vec2 size = rt->sizeDelta();
            return {-size.x * rt->pivot().x, -size.y * rt->pivot().y, size.x, size.y};
        }
        return {};
    }
    const Screen& screen = runtime().Service<Screen>();
    const Vec2 size(float(screen.width()), float(screen.height()));
    Transform* t = transform();
    t->SetPosition(Vec3(size * 0.5f, 0.0f));
    t->SetRotation(IdentityQuat());
    t->SetLocalScale(1.0f);
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

}  // namespace engine
