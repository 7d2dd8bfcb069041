// A perspective camera: it sits where its object's transform puts it and looks along the transform's
// forward (+z), with the transform's up as up. Screen coordinates are pixels with the origin at the
// lower-left corner and y up; the screen size comes from the runtime's Screen service. A lens shift
// moves the picture across the screen without turning the camera (an off-centre projection), so a view
// can be centred on a part of the screen, such as the part clear of cut-outs.
#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/physics/ray.hpp"

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Where the middle of the view lies, as an offset from the middle of the screen in fractions of
    /// its width and height (0.5 is the right or top edge). Zero: the usual centred projection.
    Vec2 lensShift{0.0f, 0.0f};

    /// The first enabled camera tagged "MainCamera": in the active scene first, then among the objects
    /// kept alive across loads. Null if there is none.
    static Camera* main(Runtime& runtime);
    /// The same in the current runtime.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World to camera space: x right, y up, z forward (the depth in front of the camera).
    Mat4 worldToCameraMatrix() const;
    /// Camera space to clip space (depth mapped to -1..1 between the clip planes).
    Mat4 projectionMatrix() const;
    /// The same for a target `aspect` (width over height) wide, as a renderer drawing this camera's
    /// view into its own target takes it: every user of the view goes through here.
    Mat4 projectionMatrix(float aspect) const;

    /// Screen pixels (x, y) of a world point, and in z its depth in world units in front of the camera
    /// (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The world point at screen pixels (x, y) and depth z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// A ray from the near plane through screen pixels (x, y); z of the argument is ignored.
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3(screen, 0.0f)); }

private:
    /// The camera-space direction (z = 1) through a screen point.
    Vec3 ViewDirection(Vec2 screen) const;
};

}  // namespace engine
