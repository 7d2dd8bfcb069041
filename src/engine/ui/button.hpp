// A push button.
#pragma once

#include "engine/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Button : public Cloneable<Button, Selectable> {
public:
    /// Raised on every click while the button is interactable. A copy of a button starts without
    /// listeners.
    Event<> onClick;

    void OnPointerClick() override {
        if (interactable)
            onClick.Invoke();
    }
};

}  // namespace engine
