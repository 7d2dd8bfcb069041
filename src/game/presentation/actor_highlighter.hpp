// The feedback every cat and box carries: a selection frame with a short scale pop while the actor is
// selected, a sideways shake when a pick is wrong, and a blink repeated at a fixed interval while a hint
// points at the actor. It moves and scales its own object, which is the actor's (or stands where the
// actor stands). Cat and Box forward their Highlight, AnimateWrong and BlinkHint to it.
#pragma once

#include "engine/anim/animator.hpp"
#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/tween.hpp"

namespace game {

class ActorHighlighter : public engine::Cloneable<ActorHighlighter> {
public:
    /// Shown while the actor is selected. Set in the level scene.
    engine::GameObject* selectionFrame = nullptr;
    /// Receives the triggers "Blink" and "Stop". Set in the level scene.
    engine::Animator* blinkAnimator = nullptr;

    ActorHighlighter() = default;
    /// A copy takes the references and settings, not a running shake.
    ActorHighlighter(const ActorHighlighter& other);

    /// Shows or hides the selection frame; showing also pops the scale from 1.1 back to 1.
    void Highlight(bool isHighlighted);
    /// The wrong-pick shake along world x; hides the selection frame.
    void AnimateWrong();
    /// With `stop` false, blinks now and then every `interval` seconds; with `stop` true, stops.
    void Blink(bool stop, float interval);
    /// Replaces the rest position the shake returns to.
    void UpdatePosition(engine::Vec3 pos) { _initialPos = pos; }

    engine::Vec3 RestPosition() const { return _initialPos; }
    bool IsBlinking() const { return _isBlinking; }
    float BlinkTimer() const { return _blinkTimer; }
    /// Leg 1 of the latest shake (empty before the first).
    const engine::TweenHandle& ShakeTween() const { return _shakeTween; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void TriggerBlink(bool stop);
    void ShakeLeg2();
    void ShakeLeg3();

    engine::Vec3 _initialPos{0, 0, 0};
    engine::TweenHandle _shakeTween;
    float _continuesBlinkInterval = 1.0f;
    float _blinkTimer = 0;
    bool _isBlinking = false;
};

}  // namespace game
