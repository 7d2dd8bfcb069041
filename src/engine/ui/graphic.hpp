// Base of the visible UI elements (images, text labels): a colour and whether the element takes
// pointer hits. An element is drawn and hit while it is active and enabled; its area is the
// RectTransform on the same object.
#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color{};
    /// Takes pointer hits (and so keeps touches from reaching the board behind it).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// Active and enabled, a hit target, and `screenPoint` inside its rectangle.
    bool Raycast(Vec2 screenPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace engine
