// Tween kinds, sequences and the per-frame tween phase.
#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/time.hpp"
#include "engine/transform.hpp"

namespace engine {

namespace detail {

namespace {
// Float frame times add up to a hair less than round durations; don't end a tween a frame late for it.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// Moves the tween on by dt seconds and returns true only from the call that ends it. elapsed
// counts the delay too: with a delay of 0.5 and a duration of 2, an elapsed time of 1.5 gives a
// progress of 0.5, which the ease then bends before Apply gets it. elapsed is not cut off at the
// end, because a sequence reads the excess to feed its next step.
bool Tween::Advance(double dt) {
    if (killed || completed || !playing)
        return false;
    elapsed += dt;
    if (elapsed + kTimeTolerance < delay)
        return false;
    // Start values are read at the first step past the delay, not when the tween is created, so it
    // begins from wherever the object is by then.
    if (!started) {
        started = true;
        OnStart();
    }
    const double d = Duration();
    const double local = elapsed - delay;
    // A duration of 0 or less counts as finished at once, which also avoids the division. The
    // tolerance lifts a progress just short of 1 to exactly 1, the value tested below.
    const float p = d <= 0 ? 1.0f : static_cast<float>(std::clamp((local + kTimeTolerance) / d, 0.0, 1.0));
    Apply(Evaluate(ease, p));
    if (p >= 1.0f) {
        // Set before the callback, so a Restart made inside onComplete is not overwritten by it.
        completed = true;
        if (onComplete)
            onComplete();
        return true;
    }
    return false;
}

// Puts the clock back but doesn't move the object. With started cleared, OnStart reads the start
// values again, so a relative move by 1 that is replayed from where it ended finishes 2 away from
// its first start. The delay is waited out again as well. The killed and playing flags are left to
// Restart.
void Tween::Rewind() {
    elapsed = 0;
    started = false;
    completed = false;
}

namespace {

struct MoveTween : Tween {
    Transform* t;
    Vec3 to, from{};
    bool local;
    MoveTween(Transform* tr, Vec3 end, bool isLocal) : t(tr), to(end), local(isLocal) {}
    void OnStart() override { from = local ? t->localPosition() : t->position(); }
    void Apply(float e) override {
        // For a relative tween, `to` is an offset: from x = 1 with `to` at x = 2 the end is 3,
        // otherwise 2.
        const Vec3 end = relative ? from + to : to;
        const Vec3 p = from + (end - from) * e;
        if (local) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
    }
};

struct MoveXTween : Tween {
    Transform* t;
    float to, from = 0;
    MoveXTween(Transform* tr, float end) : t(tr), to(end) {}
    void OnStart() override { from = t->position().x; }
    void Apply(float e) override {
        const float end = relative ? from + to : to;
        // Read afresh at each step, so that y and z stay free for other code or another tween to
        // change meanwhile.
        Vec3 p = t->position();
        p.x = from + (end - from) * e;
        t->SetPosition(p);
    }
};

struct ScaleTween : Tween {
    Transform* t;
    Vec3 to, from{};
    ScaleTween(Transform* tr, Vec3 end) : t(tr), to(end) {}
    void OnStart() override { from = t->localScale(); }
    void Apply(float e) override {
        const Vec3 end = relative ? from + to : to;
        t->SetLocalScale(from + (end - from) * e);
    }
};

struct LookAtTween : Tween {
    Transform* t;
    // The world point to face; not Tween::target, which names what the tween belongs to (t).
    Vec3 lookAt, up;
    AxisConstraint axis;
    Quat from = IdentityQuat(), to = IdentityQuat();
    LookAtTween(Transform* tr, Vec3 point, AxisConstraint a, Vec3 u) : t(tr), lookAt(point), up(u), axis(a) {}
    void OnStart() override {
        from = t->rotation();
        // The direction is worked out once, from the position at the start; moving the object
        // during the turn doesn't re-aim it.
        Vec3 dir = lookAt - t->position();
        switch (axis) {
            case AxisConstraint::X:
                dir.x = 0;
                break;
            case AxisConstraint::Y:
                // The constrained axis is dropped from the direction: seen from the origin, a
                // point at (3, 5, 4) gives (3, 0, 4), so height doesn't tilt the object.
                dir.y = 0;
                break;
            case AxisConstraint::Z:
                dir.z = 0;
                break;
            case AxisConstraint::None:
                break;
        }
        // A direction shorter than about 1e-6 defines no rotation, so the object keeps the one it
        // has. This happens when the point is at the object, or differs from it only along the
        // constrained axis.
        to = SqrMagnitude(dir) < 1e-12f ? from : LookRotation(dir, up);
    }
    void Apply(float e) override { t->SetRotation(glm::slerp(from, to, e)); }
};

// Reads the value through `get` once, at the start, and writes it through `set` at every step, so
// changes made elsewhere in between are overwritten.
struct FloatTween : Tween {
    std::function<float()> get;
    std::function<void(float)> set;
    float to, from = 0;
    FloatTween(std::function<float()> g, std::function<void(float)> s, float end)
        : get(std::move(g)), set(std::move(s)), to(end) {}
    void OnStart() override { from = get(); }
    void Apply(float e) override {
        const float end = relative ? from + to : to;
        set(from + (end - from) * e);
    }
};

// Changes nothing by itself: DelayedCall gives it the wait as its duration and the call as its
// onComplete.
struct DelayTween : Tween {};

// The curve passes through p1 at u = 0 and p2 at u = 1. The outer points only set the direction
// there: at p1 it runs along p2 - p0, which makes neighbouring segments join smoothly.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

// Walks a path at constant speed: the curve is sampled `resolution` times per segment, and progress is
// mapped to a curve parameter through the sampled arc length.
struct PathTween : Tween {
    Transform* t;
    std::vector<Vec3> waypoints;
    PathType type;
    int resolution;
    std::vector<Vec3> points;    // start position + waypoints
    std::vector<float> params;   // sample parameters, 0 .. segments
    std::vector<float> lengths;  // arc length at each sample

    PathTween(Transform* tr, std::vector<Vec3> wps, PathType ty, int res)
        : t(tr), waypoints(std::move(wps)), type(ty), resolution(std::max(1, res)) {}

    // The whole part of u picks the segment and the rest is the place within it: 1.25 is a quarter
    // of the way along the second segment.
    Vec3 Evaluate(float u) const {
        const int segments = static_cast<int>(points.size()) - 1;
        if (segments <= 0)
            return points.empty() ? t->position() : points[0];
        // The clamp keeps the very end inside the last segment: with 3 segments, u = 3 gives i = 2
        // and f = 1 rather than a segment that doesn't exist.
        int i = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
        const float f = u - static_cast<float>(i);
        const Vec3 p1 = points[static_cast<std::size_t>(i)];
        const Vec3 p2 = points[static_cast<std::size_t>(i) + 1];
        if (type == PathType::Linear)
            return p1 + (p2 - p1) * f;
        // The first segment has no point before it, so one is made by mirroring p2 about p1: for 0
        // and 4 it is -4. The last segment does the same beyond its end, which here would be 8.
        const Vec3 p0 = i > 0 ? points[static_cast<std::size_t>(i) - 1] : p1 + (p1 - p2);
        const Vec3 p3 = i + 2 <= segments ? points[static_cast<std::size_t>(i) + 2] : p2 + (p2 - p1);
        return CatmullRom(p0, p1, p2, p3, f);
    }

    void OnStart() override {
        const Vec3 start = t->position();
        points = {start};
        // Relative waypoints are all offsets from the start position, not from the waypoint
        // before.
        for (const Vec3& w : waypoints)
            points.push_back(relative ? start + w : w);
        const int segments = static_cast<int>(points.size()) - 1;
        params.clear();
        lengths.clear();
        // The first sample is the start itself with length 0. params and lengths grow together, so
        // one index serves both, and lengths never decreases, which the binary search in Apply
        // needs.
        params.push_back(0);
        lengths.push_back(0);
        Vec3 prev = start;
        // A straight segment needs one sample, since its length is exact and its speed even. A
        // curve is measured as a chain of short chords.
        const int steps = type == PathType::Linear ? 1 : resolution;
        for (int s = 0; s < segments; ++s) {
            for (int k = 1; k <= steps; ++k) {
                const float u = static_cast<float>(s) + static_cast<float>(k) / static_cast<float>(steps);
                const Vec3 p = Evaluate(u);
                params.push_back(u);
                lengths.push_back(lengths.back() + Distance(prev, p));
                prev = p;
            }
        }
    }

    void Apply(float e) override {
        // Without waypoints only the start position is there, so there is nowhere to go.
        if (points.size() < 2)
            return;
        const float total = lengths.back();
        // All samples lie on one spot; there is no length to divide up.
        if (total <= 0) {
            t->SetPosition(points.back());
            return;
        }
        const float d = std::clamp(e, 0.0f, 1.0f) * total;
        // Finds the first sample at or beyond the wanted distance and interpolates from the one
        // before it. With lengths 0, 2, 6 and params 0, 1, 2, half way is d = 3, so k = 2, f = (3
        // - 2) / 4 = 0.25 and u = 1.25. k is at least 1 because k - 1 is read too, which matters
        // at d = 0.
        auto it = std::lower_bound(lengths.begin(), lengths.end(), d);
        std::size_t k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - lengths.begin()));
        k = std::min(k, lengths.size() - 1);
        const float span = lengths[k] - lengths[k - 1];
        // The span is 0 when the path begins with a repeated point and d is 0; f = 1 then avoids
        // dividing zero by zero.
        const float f = span > 0 ? (d - lengths[k - 1]) / span : 1.0f;
        const float u = params[k - 1] + (params[k] - params[k - 1]) * f;
        // The end is set from the waypoint itself, so rounding in the length table cannot leave
        // the object slightly off.
        t->SetPosition(e >= 1.0f ? points.back() : Evaluate(u));
    }
};

struct SequenceTween : Tween {
    // A step is one of three kinds, tested in use: a callback, a tween or, with neither set, a
    // plain wait of `interval` seconds.
    struct Step {
        float interval = 0;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
    };
    std::vector<Step> steps;
    std::size_t cursor = 0;
    double stepTime = 0;

    // Adds up the steps, counting each tween's own delay; callbacks take no time. A wait of 0.5
    // and a tween of 1 with a delay of 0.2 make 1.7. The sequence's own delay is not included, as
    // with other tweens.
    float Duration() const override {
        float d = 0;
        for (const auto& s : steps) {
            if (s.tween) {
                d += s.tween->delay + s.tween->Duration();
            } else {
                d += s.interval;
            }
        }
        return d;
    }

    // Replaces the base version: the steps carry their own eases, and a sequence applies nothing
    // itself. One call can run through several steps, because the time a step doesn't use goes on
    // to the next. That keeps short steps from each costing a whole frame.
    bool Advance(double dt) override {
        if (killed || completed || !playing)
            return false;
        elapsed += dt;
        if (elapsed + kTimeTolerance < delay)
            return false;
        if (!started) {
            started = true;
            // With a delay of 1 and 1.25 elapsed, the first step gets 0.25, not the whole frame.
            dt = elapsed - delay;  // only the part after the delay counts
        }
        double remaining = dt;
        while (cursor < steps.size()) {
            Step& s = steps[cursor];
            // A callback uses up no time, so the loop goes on with the same remainder.
            if (s.callback) {
                s.callback();
                ++cursor;
                continue;
            }
            if (s.tween) {
                // A tween that is already complete also returns false; the second test lets the
                // sequence go past it. A paused one isn't complete, so the sequence waits there.
                if (!s.tween->Advance(remaining) && !s.tween->completed)
                    return false;
                // A step lasting 1 that has reached 1.25 leaves 0.25 for the next. The tolerance
                // can end a step a hair early, which would make this negative; hence the floor at
                // 0.
                const double leftover = s.tween->elapsed - (s.tween->delay + s.tween->Duration());
                remaining = std::max(0.0, leftover);
                ++cursor;
                continue;
            }
            stepTime += remaining;
            if (stepTime + kTimeTolerance < s.interval)
                return false;
            // After 0.4 of a 0.5 wait, a frame of 0.25 leaves 0.15 over. stepTime then goes back
            // to 0 for the next wait.
            remaining = std::max(0.0, stepTime - s.interval);
            stepTime = 0;
            ++cursor;
        }
        // A sequence without steps gets here on its first advance and completes at once.
        completed = true;
        if (onComplete)
            onComplete();
        return true;
    }

    bool Involves(const GameObject* object) const override {
        // A step leaves the manager's list once it is appended, so its object's end is found here.
        return Tween::Involves(object) || std::any_of(steps.begin(), steps.end(), [&](const Step& s) {
                   return s.tween && s.tween->Involves(object);
               });
    }

    void Rewind() override {
        Tween::Rewind();
        cursor = 0;
        stepTime = 0;
        // The step tweens must be rewound too, or the replay would pass over them as already
        // complete.
        for (auto& s : steps) {
            if (s.tween)
                s.tween->Rewind();
        }
    }
};

}  // namespace
}  // namespace detail

// On an empty handle this and the other setters do nothing and still return the handle, so a chain
// of calls works either way.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (t_)
        t_->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (t_)
        t_->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (t_)
        t_->unscaled = unscaledTime;
    return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (t_)
        t_->relative = relative;
    return *this;
}
// With false, the finished tween stays in the manager's list, and Restart can run it again without
// adding it back.
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (t_)
        t_->autoKill = autoKill;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (t_)
        t_->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (!t_ || t_->killed)
        return;
    if (complete && !t_->completed) {
        // Advance ignores a paused tween, so it is set playing first. The huge time step then
        // passes any ordinary delay and duration in one call, applies the end value and runs
        // onComplete.
        t_->playing = true;
        t_->Advance(1e9);
    }
    // Marked only after the jump to the end, since Advance refuses a killed tween. The entry
    // itself leaves the list in the manager's next Update.
    t_->killed = true;
}

void TweenHandle::Restart() {
    if (!t_)
        return;
    t_->Rewind();
    t_->killed = false;
    t_->playing = true;
    // Added back only if Update has dropped it: a second entry would advance it twice a frame, and
    // a sequence's step is advanced by its sequence.
    if (!t_->inManager && !t_->inSequence && t_->manager)
        t_->manager->Readd(t_);
}

void TweenHandle::Play() {
    if (t_)
        t_->playing = true;
}

void TweenHandle::Pause() {
    if (t_)
        t_->playing = false;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    // The cast gives null for an empty handle or one that isn't a sequence, and the call is then
    // ignored.
    if (auto* s = dynamic_cast<detail::SequenceTween*>(get()))
        s->steps.push_back({seconds, nullptr, nullptr});
    return *this;
}

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
    auto* s = dynamic_cast<detail::SequenceTween*>(get());
    if (s && tween) {
        // Makes Update skip the tween and drop it from its list, so that only the sequence
        // advances it. The step's shared pointer keeps it alive from then on.
        tween.get()->inSequence = true;
        s->steps.push_back({0, tween.shared(), nullptr});
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto* s = dynamic_cast<detail::SequenceTween*>(get()))
        s->steps.push_back({0, nullptr, std::move(callback)});
    return *this;
}

TweenHandle TweenManager::Add(std::shared_ptr<detail::Tween> t, float duration, const void* target,
                              GameObject* owner) {
    t->duration = duration;
    t->ease = kDefaultEase;
    t->target = target;
    t->owner = owner;
    // Update skips tweens made in the current frame. This leaves the caller the rest of the frame
    // to set the ease or delay, or to append the tween to a sequence, before it first moves.
    t->createdFrame = time_.frameCount();
    t->manager = this;
    t->inManager = true;
    tweens_.push_back(t);
    return TweenHandle(std::move(t));
}

void TweenManager::Readd(std::shared_ptr<detail::Tween> t) {
    // Stamped anew, so a restarted tween also waits for the next frame.
    t->createdFrame = time_.frameCount();
    t->inManager = true;
    tweens_.push_back(std::move(t));
}

TweenHandle TweenManager::Move(Transform* t, Vec3 to, float duration, bool /*snapping*/) {
    return Add(std::make_shared<detail::MoveTween>(t, to, false), duration, t, t->gameObject());
}

TweenHandle TweenManager::MoveX(Transform* t, float to, float duration, bool /*snapping*/) {
    return Add(std::make_shared<detail::MoveXTween>(t, to), duration, t, t->gameObject());
}

TweenHandle TweenManager::LocalMove(Transform* t, Vec3 to, float duration) {
    return Add(std::make_shared<detail::MoveTween>(t, to, true), duration, t, t->gameObject());
}

TweenHandle TweenManager::Scale(Transform* t, Vec3 to, float duration) {
    return Add(std::make_shared<detail::ScaleTween>(t, to), duration, t, t->gameObject());
}

TweenHandle TweenManager::LookAt(Transform* t, Vec3 worldTarget, float duration, AxisConstraint axis,
                                 Vec3 up) {
    return Add(std::make_shared<detail::LookAtTween>(t, worldTarget, axis, up), duration, t, t->gameObject());
}

TweenHandle TweenManager::Path(Transform* t, std::vector<Vec3> waypoints, float duration, PathType type,
                               PathMode /*mode*/, int resolution) {
    return Add(std::make_shared<detail::PathTween>(t, std::move(waypoints), type, resolution), duration, t,
               t->gameObject());
}

TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                             float duration, const void* target, GameObject* owner) {
    return Add(std::make_shared<detail::FloatTween>(std::move(getter), std::move(setter), to), duration,
               target, owner);
}

TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale,
                                      GameObject* owner) {
    // The wait is passed as the duration, not as a delay, and the call runs on completion. With no
    // target, Kill(target) cannot reach it; it ends through its handle, its owner or KillAll.
    TweenHandle h = Add(std::make_shared<detail::DelayTween>(), delay, nullptr, owner);
    h.SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
    return h;
}

SequenceHandle TweenManager::Sequence(const void* target, GameObject* owner) {
    // The duration of 0 is not used, since a sequence works out its own from its steps.
    TweenHandle h = Add(std::make_shared<detail::SequenceTween>(), 0, target, owner);
    return SequenceHandle(h.shared());
}

int TweenManager::Kill(const void* target, bool complete) {
    int n = 0;
    // By index over the tweens there were: a completion called here may start tweens or kill them all.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // A copy of the pointer, so the tween outlives a completion that clears the list or makes
        // it grow.
        const std::shared_ptr<detail::Tween> t = tweens_[i];
        // A null target matches nothing; otherwise it would hit every tween made without one.
        if (!t->killed && t->target == target && target != nullptr) {
            TweenHandle(t).Kill(complete);
            ++n;
        }
    }
    return n;
}

// Only marks them, without running completions, and leaves the list as it is, so a callback may
// cause this while Update is going through it. A sequence is killed as a whole when one of its
// steps involves the object.
void TweenManager::KillOwnedBy(const GameObject* owner) {
    for (const auto& t : tweens_) {
        if (t->Involves(owner))
            t->killed = true;
    }
}

void TweenManager::KillAll() {
    // Marked before the list is emptied, because handles and a running Update may still hold these
    // tweens.
    for (const auto& t : tweens_)
        t->killed = true;
    tweens_.clear();
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        // Steps are left out, since their sequence is counted itself.
        return !t->killed && !t->completed && !t->inSequence;
    }));
}

int TweenManager::CountOn(const void* target) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return !t->killed && !t->completed && t->target == target;
    }));
}

void TweenManager::Update() {
    const long long frame = time_.frameCount();
    // Fixed before the loop, so tweens that callbacks add at the end of the list wait for the next
    // frame.
    const std::size_t count = tweens_.size();
    // A callback may kill them all, which empties the list.
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        const std::shared_ptr<detail::Tween> t = tweens_[i];
        if (t->killed || t->inSequence || t->createdFrame >= frame)
            continue;
        // Each tween chooses its clock: with a time scale of 0, scaled ones stand still while
        // unscaled ones go on.
        t->Advance(t->unscaled ? time_.unscaledDeltaTime() : time_.deltaTime());
    }
    // Removed only after the loop, so indexes stay valid during it. Clearing inManager tells
    // Restart that the tween has to be added again.
    std::erase_if(tweens_, [](const std::shared_ptr<detail::Tween>& t) {
        const bool gone = t->killed || t->inSequence || (t->completed && t->autoKill);
        if (gone)
            t->inManager = false;
        return gone;
    });
}

TweenManager& CurrentTweens() {
    // There must be a current runtime when this is called, as the pointer is used without a test.
    return Runtime::Current()->tweens();
}

}  // namespace engine
