// Pointer hits on a graphic.
#include "engine/ui/graphic.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    if (!raycastTarget || !IsActiveAndEnabled())
        return false;
    RectTransform* rt = rectTransform();
    // An element without a RectTransform has no area and is not hit. Under a screen-space canvas
    // worldRect is in screen pixels, so the point needs no conversion.
    return rt && rt->worldRect().Contains(screenPoint);
}

}  // namespace engine
