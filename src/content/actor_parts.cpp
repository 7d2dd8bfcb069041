// Puffs, selection frames and highlighters of the level's actors.
#include "content/actor_parts.hpp"

#include "engine/anim/particle_effect.hpp"
#include "engine/game_object.hpp"
#include "game/presentation/actor_highlighter.hpp"

namespace content {

// The effect sits on a child object of its own, so switching it off with `startActive` false
// leaves the parent and its other parts active.
engine::ParticleEffect* AddPuff(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                float duration, bool startActive) {
    engine::GameObject* o = scene.CreateObject(name, parent->transform());
    auto* p = o->AddComponent<engine::ParticleEffect>();
    p->duration = duration;
    if (!startActive)
        o->SetActive(false);
    return p;
}

// The frame knows nothing of selection; it has to be passed on to AddHighlighter to be shown.
engine::GameObject* AddSelectionFrame(engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject* frame = scene.CreateObject("SelectionFrame", parent->transform());
    frame->SetActive(false);
    return frame;
}

// The highlighter goes on the actor itself and keeps plain pointers to the animator and the frame,
// so both must live as long as it uses them.
game::ActorHighlighter* AddHighlighter(engine::GameObject* actor, engine::Animator* blinkAnimator,
                                       engine::GameObject* frame) {
    auto* h = actor->AddComponent<game::ActorHighlighter>();
    h->selectionFrame = frame;
    h->blinkAnimator = blinkAnimator;
    return h;
}

}  // namespace content
