// The UI service of a runtime: pointer hit tests against the UI elements of the screen-space canvases,
// and click delivery to buttons and toggles. Made by the first canvas that wakes (or on first use); it
// installs its hit test as the input's UI test, so fingers know whether they are over the UI.
//
// Front ends deliver a tap as a finger-down first and the click after the frame that saw it (as a
// touch library and an event system do: the finger is judged by the UI as it was when it touched, the
// click lands like a pointer-up):
//     input.QueueFingerDown(p); runtime.Step(dt); runtime.Service<engine::UiSystem>().Click(p);
#pragma once

#include <vector>

#include "engine/math.hpp"

namespace engine {

class Graphic;
class Runtime;
class Selectable;

struct UiClickResult {
    /// The point was over a UI element: the touch belongs to the UI.
    bool overUi = false;
    /// The control that was clicked, if any (null also when it was not interactable).
    Selectable* clicked = nullptr;
    explicit operator bool() const { return overUi; }
};

class UiSystem {
public:
    explicit UiSystem(Runtime& runtime);

    /// Every graphic that takes a pointer hit at `screenPoint`, topmost first: canvases of higher
    /// sorting order first, and within a canvas later siblings and children before what they cover.
    std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
    bool IsPointerOverUi(Vec2 screenPoint) const;

    /// Clicks the control under the topmost graphic at `screenPoint` (found on that graphic's object or
    /// its nearest parent that has an active and enabled one).
    UiClickResult Click(Vec2 screenPoint);

private:
    Runtime& runtime_;
};

}  // namespace engine
