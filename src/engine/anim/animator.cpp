// Triggers, bools and states of an animation controller, and the record of the calls made on it.
#include "engine/anim/animator.hpp"

#include <algorithm>

namespace engine {

// Keeps two records of what is asked of a controller: summaries per name or layer, and a bounded
// queue of recent calls. A call that changes something is stamped with the frame and game time,
// updates its summary and passes through Record, which returns the new entry so that SetBool and
// Play can fill in their extra fields. Queries read the summaries, apart from CountInHistory,
// which sees only the entries still queued.
AnimatorEntry& Animator::Record(AnimatorEntryKind kind, std::string_view name, const ClockStamp& at) {
    // Room is made before the append, so the queue never exceeds the limit: with 256 entries held,
    // the next call drops the oldest and raises dropped_ by one.
    if (history_.size() >= kHistoryLimit) {
        history_.pop_front();
        ++dropped_;
    }
    AnimatorEntry& e = history_.emplace_back();
    e.frame = at.frame;
    e.time = at.time;
    e.kind = kind;
    e.name = std::string(name);
    return e;
}

void Animator::SetTrigger(std::string_view name) {
    const ClockStamp now = StampNow(*this);
    auto it = triggers_.find(name);
    if (it == triggers_.end())
        it = triggers_.emplace(std::string(name), AnimatorTriggerInfo{}).first;
    // The count adds up but pending is a single flag: two sets before a consume give a count of 2
    // and just one successful ConsumeTrigger.
    ++it->second.count;
    it->second.pending = true;
    it->second.lastSet = now;
    lastTrigger_ = std::string(name);
    Record(AnimatorEntryKind::SetTrigger, name, now);
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end())
        it->second.pending = false;
    Record(AnimatorEntryKind::ResetTrigger, name, StampNow(*this));
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    // A failed attempt leaves no entry, so asking every frame does not push real calls out of the
    // history.
    if (it == triggers_.end() || !it->second.pending)
        return false;
    it->second.pending = false;
    Record(AnimatorEntryKind::ConsumeTrigger, name, StampNow(*this));
    return true;
}

bool Animator::IsTriggerPending(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second.pending;
}

void Animator::SetBool(std::string_view name, bool value) {
    const ClockStamp now = StampNow(*this);
    auto it = bools_.find(name);
    // A parameter starts false, so a first set to false is not a change.
    if (it == bools_.end())
        it = bools_.emplace(std::string(name), AnimatorBoolInfo{}).first;
    AnimatorBoolInfo& info = it->second;
    ++info.setCount;
    if (info.value != value) {
        info.value = value;
        info.changed = now;
    }
    Record(AnimatorEntryKind::SetBool, name, now).value = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second.value;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const ClockStamp now = StampNow(*this);
    // A negative layer is stored as layer 0, in the state map and the history entry alike.
    layer = std::max(layer, 0);
    AnimatorStateInfo& s = states_[layer];
    s.name = std::string(stateName);
    s.started = now;
    s.normalizedOffset = normalizedTime;
    AnimatorEntry& e = Record(AnimatorEntryKind::Play, stateName, now);
    e.layer = layer;
    e.normalizedTime = normalizedTime;
}

const AnimatorStateInfo* Animator::CurrentState(int layer) const {
    auto it = states_.find(layer);
    return it == states_.end() ? nullptr : &it->second;
}

std::string Animator::CurrentStateName(int layer) const {
    const AnimatorStateInfo* s = CurrentState(layer);
    return s ? s->name : std::string();
}

double Animator::StateElapsed(int layer) const {
    const AnimatorStateInfo* s = CurrentState(layer);
    // Counts from the Play call and leaves out normalizedOffset: a state entered at 2.0 s with
    // offset 0.5 gives 1.5 at 3.5 s.
    return s ? GameTimeOf(*this) - s->started.time : 0.0;
}

int Animator::CountTrigger(std::string_view name) const {
    auto it = triggers_.find(name);
    return it == triggers_.end() ? 0 : it->second.count;
}

double Animator::LastTriggerTime(std::string_view name) const {
    auto it = triggers_.find(name);
    return it == triggers_.end() ? -1.0 : it->second.lastSet.time;
}

double Animator::BoolChangedTime(std::string_view name) const {
    auto it = bools_.find(name);
    // Also -1 for a bool only ever set to false, since its changed stamp was never written.
    return it == bools_.end() ? -1.0 : it->second.changed.time;
}

int Animator::CountInHistory(AnimatorEntryKind kind, std::string_view name) const {
    return static_cast<int>(std::count_if(history_.begin(), history_.end(), [&](const AnimatorEntry& e) {
        return e.kind == kind && (name.empty() || e.name == name);
    }));
}

}  // namespace engine
