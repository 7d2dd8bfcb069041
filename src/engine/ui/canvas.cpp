// Canvas placement.
#include "engine/ui/canvas.hpp"

#include <algorithm>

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
    const Vec2 pixels(float(screen.width()), float(screen.height()));
    const float scale = scaleFactor();
    // Every element's rectangle asks for this one: the placement is written only when it changes, so
    // the world matrices below stay fresh between resizes.
    Transform* t = transform();
    const Vec3 centre(pixels * 0.5f, 0.0f);
    if (t->position() != centre)
        t->SetPosition(centre);
    if (t->localRotation() != IdentityQuat())
        t->SetRotation(IdentityQuat());
    if (t->localScale() != Vec3(scale))
        t->SetLocalScale(scale);
    const Vec2 size = pixels / scale;
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

float Canvas::scaleFactor() const {
    if (!isScreenSpace())
        return 1.0f;
    const Screen& screen = runtime().Service<Screen>();
    const std::optional<Vec2>& layout =
        screen.width() > screen.height() && landscapeResolution ? landscapeResolution : referenceResolution;
    if (!layout || layout->x <= 0 || layout->y <= 0)
        return 1.0f;
    return std::min(float(screen.width()) / layout->x, float(screen.height()) / layout->y);
}

}  // namespace engine
