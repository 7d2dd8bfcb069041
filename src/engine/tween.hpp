// Tweens: values eased over time, advanced once per frame by the runtime's tween phase.
//
// Timing rules, relied on by the game:
// - A tween made during frame N first advances in frame N + 1; from then on each frame adds its delta
//   (scaled, or unscaled with SetUpdate(true)). A tween of duration d therefore ends d seconds after
//   the frame that made it, in the first frame that reaches that time.
// - A start delay is counted first; the start value is read when the delay is over.
// - Within a frame tweens advance in the order they were made, so of two tweens on the same property
//   the later one is applied last and wins.
// - Completion callbacks run inside the tween phase, in the frame the tween ends. Killing a tween stops
//   it without completing it (unless asked to complete).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ease.hpp"
#include "engine/math.hpp"

namespace engine {

class GameObject;
class Time;
class Transform;
class TweenManager;

/// Which axes a look-at tween may turn about.
enum class AxisConstraint { None, X, Y, Z };
enum class PathType { Linear, CatmullRom };
enum class PathMode { Full3D, TopDown2D };

namespace detail {

struct Tween {
    virtual ~Tween() = default;
    /// Advances by dt; returns true in the call that completes the tween.
    virtual bool Advance(double dt);
    /// Rewinds to the beginning.
    virtual void Rewind();
    /// Reads the start value; called when the delay is over.
    virtual void OnStart() {}
    /// Applies the eased progress.
    virtual void Apply(float eased) { (void)eased; }
    /// Full length of the tween without its delay.
    virtual float Duration() const { return duration; }
    /// Whether destroying `object` takes this tween with it: it is the owner (of a step, in a sequence).
    virtual bool Involves(const GameObject* object) const { return owner == object; }

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    bool playing = true;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool inSequence = false;
    bool inManager = false;
    TweenManager* manager = nullptr;
    double elapsed = 0;
    long long createdFrame = 0;
    const void* target = nullptr;
    GameObject* owner = nullptr;
    std::function<void()> onComplete;
};

}  // namespace detail

/// A reference to a tween for configuring and controlling it. Configure right after creating it.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::Tween> t) : t_(std::move(t)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    /// true: count unscaled (real) time.
    TweenHandle& SetUpdate(bool unscaledTime);
    /// The end value is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    /// false: keep the tween after it completes so that it can be restarted.
    TweenHandle& SetAutoKill(bool autoKill);
    TweenHandle& OnComplete(std::function<void()> callback);

    /// Stops the tween; with `complete` it jumps to its end and runs its completion first.
    void Kill(bool complete = false);
    /// Rewinds to the start (delay included) and plays again.
    void Restart();
    void Play();
    void Pause();

    bool IsActive() const { return t_ && !t_->killed; }
    bool IsPlaying() const { return IsActive() && t_->playing && !t_->completed; }
    bool IsComplete() const { return t_ && t_->completed; }
    float Elapsed() const { return t_ ? static_cast<float>(t_->elapsed) : 0.0f; }
    explicit operator bool() const { return static_cast<bool>(t_); }
    detail::Tween* get() const { return t_.get(); }
    const std::shared_ptr<detail::Tween>& shared() const { return t_; }

private:
    std::shared_ptr<detail::Tween> t_;
};

/// A chain of intervals, tweens and callbacks that run one after the other.
class SequenceHandle : public TweenHandle {
public:
    using TweenHandle::TweenHandle;
    SequenceHandle& AppendInterval(float seconds);
    /// Moves a tween into the sequence; the manager no longer advances it on its own.
    SequenceHandle& Append(TweenHandle tween);
    SequenceHandle& AppendCallback(std::function<void()> callback);
};

class TweenManager {
public:
    explicit TweenManager(const Time& time) : time_(time) {}

    /// Ease used by new tweens that don't set one.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    TweenHandle Move(Transform* t, Vec3 to, float duration, bool snapping = false);
    TweenHandle MoveX(Transform* t, float to, float duration, bool snapping = false);
    TweenHandle LocalMove(Transform* t, Vec3 to, float duration);
    TweenHandle Scale(Transform* t, Vec3 to, float duration);
    TweenHandle Scale(Transform* t, float to, float duration) { return Scale(t, Vec3(to), duration); }
    /// Turns `t` to look at a world point; with an axis constraint only about that axis.
    TweenHandle LookAt(Transform* t, Vec3 worldTarget, float duration,
                       AxisConstraint axis = AxisConstraint::None, Vec3 up = kWorldUp);
    /// Walks `t` from where it stands through the waypoints at constant speed along the curve.
    TweenHandle Path(Transform* t, std::vector<Vec3> waypoints, float duration,
                     PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);
    /// Eases any float through a getter and a setter.
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                   const void* target = nullptr, GameObject* owner = nullptr);
    /// Calls `callback` after `delay` seconds (real time unless `ignoreTimeScale` is false). With an
    /// `owner` the call is dropped when that object is destroyed (e.g. its scene unloads first).
    TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true,
                            GameObject* owner = nullptr);
    SequenceHandle Sequence(const void* target = nullptr, GameObject* owner = nullptr);

    /// Kills every tween on `target`; returns how many.
    int Kill(const void* target, bool complete = false);
    /// Kills the tweens whose target belongs to this object (it is being destroyed).
    void KillOwnedBy(const GameObject* owner);
    void KillAll();
    int ActiveCount() const;
    int CountOn(const void* target) const;

    /// The tween phase of a frame.
    void Update();

    /// Puts a tween (back) under the manager's care; used by Restart.
    void Readd(std::shared_ptr<detail::Tween> t);

private:
    TweenHandle Add(std::shared_ptr<detail::Tween> t, float duration, const void* target, GameObject* owner);
    const Time& time_;
    std::vector<std::shared_ptr<detail::Tween>> tweens_;
};

/// The tween manager of the current runtime.
TweenManager& CurrentTweens();

}  // namespace engine
