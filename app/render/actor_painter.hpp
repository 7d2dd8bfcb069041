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
/// The drifting "z" over a closed crate with cats in it.
void PaintNapCue(WorldPainter& painter, const game::Box& box, const BoxShape& shape);
/// True when the crate looks as it did last frame and will next (no selection, hint or swinging lid):
/// both halves then depend on the shape alone.
bool BoxIsStill(const game::Box& box, const BoxShape& shape);

/// Whether a floor point lies under the box's top.
bool Covers(const BoxShape& shape, engine::Vec3 point);

/// A cat. `insideBox` puts it in (or over) a box: no floor shadow, hidden once the lid has closed over it.
/// The same as the parts below, in this order: shadow, marks, tail (behind unless the cat looks away),
/// paws, torso, tag, dreams.
void PaintCat(WorldPainter& painter, const game::Cat& cat, const BoxShape* insideBox);

/// A cat as it is drawn this frame: how it moves and where its parts go (SDL pixels), read from the
/// scene. The parts are drawn from the pose alone, so a pose can be drawn anywhere (sprite_cache.hpp).
struct CatPose {
    bool visible = false;
    int catId = 0;
    engine::Vec3 feet;
    float sx = 1, sy = 1;
    bool inBox = false, running = false, sleeping = false, away = false, calm = false, selected = false;
    float now = 0;
    float wag = 0;   ///< angle of the tail's sway
    float side = 0;  ///< the turn of the face, -1 to 1 and beyond while looking about
    float lean = 0, glow = 0;
    float u = 0;  ///< pixels per cat unit
    engine::Vec2 body, head, glowAt;
    engine::Vec2 paws[2];
};
CatPose PoseOf(const WorldPainter& painter, const game::Cat& cat, const BoxShape* insideBox);
/// The soft shadow on the floor (none in a box).
void PaintCatShadow(WorldPainter& painter, const CatPose& pose);
/// The selection frame and the hint's ring and glow.
void PaintCatMarks(WorldPainter& painter, const CatPose& pose);
void PaintCatTail(WorldPainter& painter, const CatPose& pose);
void PaintCatPaws(WorldPainter& painter, const CatPose& pose);
/// Body, belly, ears, head and face.
void PaintCatTorso(WorldPainter& painter, const CatPose& pose);
/// Where the collar tag hangs.
engine::Vec2 CatTagAt(const CatPose& pose);
void PaintCatTag(WorldPainter& painter, const CatPose& pose);
/// The drifting "z z" of a sleeper.
void PaintCatDreams(WorldPainter& painter, const CatPose& pose);

}  // namespace app
