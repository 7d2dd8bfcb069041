// The UI service of a runtime: pointer hit tests against the UI elements of the screen-space canvases,
// and click delivery to buttons and toggles. Made by the first canvas that wakes (or on first use); it
// installs its hit test as the input's UI test, so fingers know whether they are over the UI.
//
// A control clicks only when the pointer went down on it and comes up on it again, as in every UI
// toolkit: a press dragged off a button and released elsewhere clicks nothing. Front ends deliver the
// press after the frame that saw the finger go down (the finger is judged by the UI as it was when it
// touched) and the release when it comes:
//     input.QueueFingerDown(p); runtime.Step(dt); ui.PointerDown(p); ... ui.PointerUp(q);
// Click(p) is a press and a release at the same point (a tap of a headless runner).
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

    /// The control that takes a pointer at `screenPoint`: the nearest active and enabled one on the
    /// topmost graphic's object or its parents (null when there is none or the point is off the UI).
    Selectable* ControlAt(Vec2 screenPoint) const;

    /// A press at `screenPoint`: remembers the control under it. Clicks nothing yet.
    UiClickResult PointerDown(Vec2 screenPoint);
    /// A release at `screenPoint`: clicks the pressed control if the release is over that same control
    /// and it is interactable. Ends the press either way.
    UiClickResult PointerUp(Vec2 screenPoint);
    /// Whether a press is waiting for its release.
    bool pressed() const { return pressed_ != nullptr; }

    /// A press and a release at `screenPoint`.
    UiClickResult Click(Vec2 screenPoint);

private:
    Runtime& runtime_;
    /// Compared with the control under the release, never used through: it may be gone by then.
    const Selectable* pressed_ = nullptr;
};

}  // namespace engine
