// Cats and boxes. What moves is read from the scene: transforms (walks, jumps, shakes, pops, squash and
// the box's shrinking exit), the animators' parameters and triggers (lid "Open"/"Close", "IsRunning",
// "Sleep", hint "Blink", the idle state) and the highlighter's selection frame. The painter turns them
// into motion; it holds no state of its own.
#pragma once

#include "app/render/world_painter.hpp"

namespace engine {
class Animator;
}

namespace game {
class Box;
class Cat;
}  // namespace game

namespace app {

/// How far a lid is open, 0 closed to 1 open, from the last "Open" and "Close" triggers; a lid swings
/// over `swing` seconds.
float LidOpenness(const engine::Animator* lid, float swing = 0.2f);
/// Strength of a hint blink, 0 to 1, rising fast after the "Blink" trigger, held, and gone `length`
/// seconds after it.
float BlinkGlow(const engine::Animator* animator, float length = 0.7f);

/// The hint's two-tone ring on the floor around a cat.
void PaintHintRing(WorldPainter& painter, engine::Vec3 centre, float radius, float glow);
/// The hint's two-tone frame on the floor around a crate (x-z `size`).
void PaintHintFrame(WorldPainter& painter, engine::Vec3 centre, engine::Vec2 size, float glow);

struct BoxShape {
    engine::Vec3 centre;  ///< on the floor, under the middle of the box
    engine::Vec3 size;    ///< world size, scale included
    engine::Quat rotation;
    float openness = 0;
    bool visible = false;
};

/// Where the box stands and how big it is now.
BoxShape ShapeOf(const game::Box& box);

/// The far half of a box: shadow, selection and hint glow, inside and far flap. Cats inside are drawn
/// between the two halves.
void PaintBoxBack(WorldPainter& painter, const game::Box& box, const BoxShape& shape);
/// The near half: outer walls, near and side flaps, closed lid with its tape, and a drifting "z"
/// while cats nap under a closed lid.
void PaintBoxFront(WorldPainter& painter, const game::Box& box, const BoxShape& shape);

/// The near half without the napping cue.
void PaintBoxBody(WorldPainter& painter, const game::Box& box, const BoxShape& shape);

/// Whether a floor point lies under the box's top.
bool Covers(const BoxShape& shape, engine::Vec3 point);

/// A cat. `insideBox` puts it in (or over) a box: no floor shadow, hidden once the lid has closed over it.
void PaintCat(WorldPainter& painter, const game::Cat& cat, const BoxShape* insideBox);

}  // namespace app
