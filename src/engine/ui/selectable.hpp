// Base of the UI controls that react to a click (buttons, toggles). A click lands on the topmost
// graphic under the pointer and goes to the nearest control on that graphic's object or its parents.
#pragma once

#include "engine/component.hpp"

namespace engine {

class Selectable : public Component {
public:
    /// A control that is not interactable still takes the click (nothing behind it gets it) but does
    /// nothing.
    bool interactable = true;

    /// Performs the control's click; called by the UI service.
    virtual void OnPointerClick() = 0;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
};

}  // namespace engine
