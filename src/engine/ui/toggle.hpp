// An on/off switch. A click flips it; `graphic` (the check mark) is shown while it is on.
#pragma once

#include "engine/event.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Toggle : public Cloneable<Toggle, Selectable> {
public:
    /// The check mark; may be null.
    Graphic* graphic = nullptr;
    /// Raised with the new state whenever the state changes through SetIsOn or a click.
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state and raises onValueChanged if it changed.
    void SetIsOn(bool on);
    /// Sets the state without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick() override;
    void RemapReferences(const CloneMap& map) override { graphic = map.Remap(graphic); }

protected:
    void Awake() override { ShowState(); }

private:
    void ShowState();
    bool isOn_ = true;
};

}  // namespace engine
