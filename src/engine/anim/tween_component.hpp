// A tween set up on an object ahead of time rather than made in code: what it animates (scale to, move
// to or by, fade), how long, with which ease and start delay. The game restarts, plays or kills it and
// listens to its completion; the box's disappearance is one. Each play is a tween of the runtime's tween
// manager, so it follows the manager's timing rules (a play started in frame N first advances in N + 1).
#pragma once

#include "engine/anim/clock_stamp.hpp"
#include "engine/component.hpp"
#include "engine/ease.hpp"
#include "engine/event.hpp"
#include "engine/math.hpp"
#include "engine/tween.hpp"

namespace engine {

enum class TweenComponentKind {
    /// Local scale to `endValue` (or by it, when relative).
    Scale,
    /// World position to `endValue` (or by it).
    Move,
    /// Local position to `endValue` (or by it).
    LocalMove,
    /// The component's own `alpha()` (1 at first) to `endAlpha`; the app fades the object's drawing by it.
    Fade,
};

class TweenComponent : public Cloneable<TweenComponent> {
public:
    TweenComponentKind kind = TweenComponentKind::Scale;
    Vec3 endValue{0, 0, 0};
    float endAlpha = 0;
    /// `endValue` is an offset from the value at the start.
    bool relative = false;
    float duration = 1.0f;
    /// Seconds before the tween begins, counted as part of each play.
    float delay = 0;
    Ease ease = TweenManager::kDefaultEase;
    /// Count real time instead of game time.
    bool unscaledTime = false;
    /// Plays by itself when the component starts.
    bool autoPlay = false;
    /// The transform animated; null means the component's own object.
    Transform* target = nullptr;

    /// Raised when a play reaches its end (also when killed with `complete`).
    Event<> onComplete;

    TweenComponent() = default;
    /// A copy takes the set-up, not a running play.
    TweenComponent(const TweenComponent& other);

    /// Stops a running play without completing it, puts the target back where the first play started
    /// from, and plays again from the beginning (delay included).
    void Restart();
    /// Resumes a paused play, or starts one if there is none (never played, or killed). A completed
    /// play stays complete; use Restart to play again.
    void Play();
    void Pause();
    /// Stops the play; with `complete` it jumps to its end and raises onComplete first.
    void Kill(bool complete = false);

    bool IsPlaying() const { return tween_.IsPlaying(); }
    bool IsComplete() const { return tween_.IsComplete(); }
    /// Times a play completed.
    int CompleteCount() const { return completeCount_; }
    /// When the latest play was started; time -1 before the first.
    const ClockStamp& StartStamp() const { return started_; }
    /// The fade value: 1 until a fade moves it.
    float alpha() const { return alpha_; }
    /// The tween of the current play (empty before the first).
    const TweenHandle& handle() const { return tween_; }

    void RemapReferences(const CloneMap& map) override { target = map.Remap(target); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Transform* Target() const;
    void Begin();
    void CaptureStart();
    void RestoreStart();

    TweenHandle tween_;
    int completeCount_ = 0;
    ClockStamp started_{0, -1};
    float alpha_ = 1.0f;
    bool hasStart_ = false;
    Vec3 startVector_{0, 0, 0};
    float startAlpha_ = 1.0f;
};

}  // namespace engine
