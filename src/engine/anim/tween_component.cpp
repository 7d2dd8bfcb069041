// Plays of a configured tween, built on the runtime's tween manager.
#include "engine/anim/tween_component.hpp"

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/transform.hpp"

namespace engine {

// Turns a stored set-up into plays of the runtime's tween manager, holding a handle to the latest
// one. Begin captures the starting value once, creates the tween for the kind and applies the
// options. Restart kills, restores that value and begins again, while Play resumes an active tween
// or begins from wherever the target now stands. A copy takes the set-up and current alpha but not
// the handle, counters, captured start or onComplete listeners, so its first play captures its own
// start.
TweenComponent::TweenComponent(const TweenComponent& other)
    : Cloneable<TweenComponent>(other),
      kind(other.kind),
      endValue(other.endValue),
      endAlpha(other.endAlpha),
      relative(other.relative),
      duration(other.duration),
      delay(other.delay),
      ease(other.ease),
      unscaledTime(other.unscaledTime),
      autoPlay(other.autoPlay),
      target(other.target),
      alpha_(other.alpha_) {}

Transform* TweenComponent::Target() const {
    return target ? target : transform();
}

void TweenComponent::CaptureStart() {
    // Later plays keep the first play's start, so Restart returns there however many plays came
    // between.
    if (hasStart_)
        return;
    hasStart_ = true;
    startAlpha_ = alpha_;
    Transform* t = Target();
    if (!t)
        return;
    switch (kind) {
        case TweenComponentKind::Scale:
            startVector_ = t->localScale();
            break;
        case TweenComponentKind::Move:
            startVector_ = t->position();
            break;
        case TweenComponentKind::LocalMove:
            startVector_ = t->localPosition();
            break;
        case TweenComponentKind::Fade:
            break;
    }
}

void TweenComponent::RestoreStart() {
    if (!hasStart_)
        return;
    Transform* t = Target();
    switch (kind) {
        case TweenComponentKind::Scale:
            if (t)
                t->SetLocalScale(startVector_);
            break;
        case TweenComponentKind::Move:
            if (t)
                t->SetPosition(startVector_);
            break;
        case TweenComponentKind::LocalMove:
            if (t)
                t->SetLocalPosition(startVector_);
            break;
        case TweenComponentKind::Fade:
            alpha_ = startAlpha_;
            break;
    }
}

void TweenComponent::Begin() {
    Transform* t = Target();
    // A fade animates alpha_ alone and can run without a transform; the other kinds need one.
    if (!t && kind != TweenComponentKind::Fade)
        return;
    CaptureStart();
    TweenManager& tweens = runtime().tweens();
    switch (kind) {
        case TweenComponentKind::Scale:
            tween_ = tweens.Scale(t, endValue, duration);
            break;
        case TweenComponentKind::Move:
            tween_ = tweens.Move(t, endValue, duration);
            break;
        case TweenComponentKind::LocalMove:
            tween_ = tweens.LocalMove(t, endValue, duration);
            break;
        case TweenComponentKind::Fade:
            tween_ = tweens.To([this] { return alpha_; }, [this](float a) { alpha_ = a; }, endAlpha, duration,
                               this, gameObject());
            break;
    }
    tween_.SetEase(ease).SetDelay(delay).SetUpdate(unscaledTime).SetRelative(relative).OnComplete([this] {
        // Counted before the event is raised, so a listener reading CompleteCount already sees
        // this play included.
        ++completeCount_;
        onComplete.Invoke();
    });
    started_ = StampNow(*this);
}

void TweenComponent::Restart() {
    tween_.Kill();
    // Keeps relative tweens from piling up: with x starting at 2 and an offset of 3, each restart
    // runs from 2 to 5, where the second would otherwise run from 5 to 8. The kill comes first so
    // the old tween no longer drives the value.
    RestoreStart();
    Begin();
}

void TweenComponent::Play() {
    if (tween_.IsActive()) {
        tween_.Play();
        return;
    }
    Begin();
}

void TweenComponent::Pause() {
    tween_.Pause();
}

void TweenComponent::Kill(bool complete) {
    tween_.Kill(complete);
}

void TweenComponent::Start() {
    // A play begun before Start leaves the handle set, so autoPlay does not begin another over it.
    if (autoPlay && !tween_)
        Play();
}

void TweenComponent::OnDestroy() {
    // The play's callbacks point at this component.
    tween_.Kill();
}

}  // namespace engine
