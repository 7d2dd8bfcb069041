// Selection pop, wrong-pick shake and repeated hint blink of an actor.
#include "game/presentation/actor_highlighter.hpp"

#include "engine/runtime.hpp"
#include "engine/transform.hpp"
#include "game/flow/game_settings.hpp"

namespace game {

namespace {
constexpr float kPopScale = 1.1f;
constexpr float kPopDuration = 0.1f;
constexpr float kShakeLegDuration = 0.1f;
constexpr float kShakeReach = 0.1f;
}  // namespace

ActorHighlighter::ActorHighlighter(const ActorHighlighter& other)
    : engine::Cloneable<ActorHighlighter>(other),
      selectionFrame(other.selectionFrame),
      blinkAnimator(other.blinkAnimator),
      _initialPos(other._initialPos),
      _continuesBlinkInterval(other._continuesBlinkInterval),
      _blinkTimer(other._blinkTimer),
      _isBlinking(other._isBlinking) {}

void ActorHighlighter::RemapReferences(const engine::CloneMap& map) {
    selectionFrame = map.Remap(selectionFrame);
    blinkAnimator = map.Remap(blinkAnimator);
}

void ActorHighlighter::Awake() {
    _initialPos = transform()->position();
}

void ActorHighlighter::Highlight(bool isHighlighted) {
    if (selectionFrame)
        selectionFrame->SetActive(isHighlighted);
    if (!isHighlighted || GameSettings::IsReduceMotionOn())
        return;  // with reduced motion the frame alone shows the selection
    // A pop still running is left alone: the newer tween is applied after it each frame and ends last.
    transform()->SetLocalScale(kPopScale);
    runtime().tweens().Scale(transform(), 1.0f, kPopDuration).SetEase(engine::Ease::InOutSine);
}

void ActorHighlighter::AnimateWrong() {
    // Killing leg 1 also keeps its follow-up legs from ever starting. Legs 2 and 3 of an earlier shake
    // are not held and run out on their own.
    _shakeTween.Kill();
    transform()->SetPosition(_initialPos);
    if (GameSettings::IsReduceMotionOn()) {
        // No shake with reduced motion: the frame going away (and the sound) say "wrong".
        Highlight(false);
        return;
    }
    _shakeTween = runtime()
                      .tweens()
                      .MoveX(transform(), -kShakeReach, kShakeLegDuration)
                      .SetRelative()
                      .OnComplete([this] { ShakeLeg2(); });
    Highlight(false);
}

void ActorHighlighter::ShakeLeg2() {
    runtime()
        .tweens()
        .MoveX(transform(), 2 * kShakeReach, kShakeLegDuration)
        .SetRelative()
        .OnComplete([this] { ShakeLeg3(); });
}

void ActorHighlighter::ShakeLeg3() {
    // The rest x is read now, so a rest position moved during the shake is where it ends.
    runtime().tweens().MoveX(transform(), _initialPos.x, kShakeLegDuration);
}

void ActorHighlighter::Blink(bool stop, float interval) {
    _isBlinking = !stop;
    _continuesBlinkInterval = interval;
    _blinkTimer = interval;
    TriggerBlink(stop);
}

void ActorHighlighter::Update() {
    if (!_isBlinking)
        return;
    _blinkTimer -= runtime().time().deltaTime();
    if (_blinkTimer < 0) {
        // The overshoot is dropped: each repeat waits a full interval from the frame it fired in.
        _blinkTimer = _continuesBlinkInterval;
        TriggerBlink(false);
    }
}

void ActorHighlighter::TriggerBlink(bool stop) {
    if (blinkAnimator)
        blinkAnimator->SetTrigger(stop ? "Stop" : "Blink");
}

}  // namespace game
