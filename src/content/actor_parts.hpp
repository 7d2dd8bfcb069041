// Parts that cats and boxes share in a level scene: puffs of particles, the selection frame and the
// highlighter that blinks the actor and shows its frame. Used by the cat and box builders.
#pragma once

#include <string>

#include "engine/scene.hpp"

namespace engine {
class Animator;
class ParticleEffect;
}  // namespace engine

namespace game {
class ActorHighlighter;
}

namespace content {

/// A child particle effect playing for `duration` seconds when asked; inactive until needed unless
/// `startActive`.
engine::ParticleEffect* AddPuff(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                float duration, bool startActive = true);

/// The hidden "SelectionFrame" child shown while the actor is selected.
engine::GameObject* AddSelectionFrame(engine::Scene& scene, engine::GameObject* parent);

/// The actor's highlighter, blinking with `blinkAnimator` and showing `frame`.
game::ActorHighlighter* AddHighlighter(engine::GameObject* actor, engine::Animator* blinkAnimator,
                                       engine::GameObject* frame);

}  // namespace content
