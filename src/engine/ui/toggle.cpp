// Toggle state.
#include "engine/ui/toggle.hpp"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    // State and check mark change before the event, so a listener reading isOn() sees the new
    // value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::OnPointerClick() {
    if (interactable)
        SetIsOn(!isOn_);
}

void Toggle::ShowState() {
    if (graphic)
        graphic->SetEnabled(isOn_);
}

}  // namespace engine
