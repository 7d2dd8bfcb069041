// Placing a camera so that a rectangle of the ground (the x-z plane, e.g. the board) fills the screen
// from a tilted view, whatever the screen's aspect, or fills a part of the screen (the part clear of
// cut-outs) through the camera's lens shift: used by the scene builder and again by the front end when
// the window changes shape.
#pragma once

#include "engine/math.hpp"
#include "engine/rect.hpp"

namespace engine {

class Camera;

struct GroundFraming {
    /// Tilt of the view below the horizon, in degrees (90 looks straight down).
    float pitchDegrees = 60.0f;
    /// Turn of the view about the world up axis, in degrees; 0 looks along +z.
    float yawDegrees = 0.0f;
    /// Space left free at each screen edge, as a fraction of the half screen (0.05 = 5 %).
    float margin = 0.05f;
    /// Width over height of the screen to frame for; 0 for the camera's own screen.
    float aspect = 0.0f;
    /// The part of that screen to frame into, in fractions of its width and height from the lower-left
    /// corner; the margin is taken inside it. The whole screen unless told.
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
};

/// Turns `camera` to the framing's angles and moves it back along its view from `centre` until every
/// corner of the rectangle `size` (x by z extent, centred on `centre`, at its height) is on screen with
/// the margin, inside the framing's viewport. The centre stays on the middle of the viewport: the
/// camera's lens shift is set to put it there (zero for the whole screen). Returns the camera's distance
/// from `centre`.
float FrameGroundRectangle(Camera& camera, Vec3 centre, Vec2 size, const GroundFraming& framing = {});

}  // namespace engine
