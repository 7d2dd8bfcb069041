// An animation controller as the game sees it: named triggers, bool parameters and a current state per
// layer. The engine has no clips; the controller keeps what was asked of it and when, and the app turns
// that into visible motion (a lid opens at the time "Open" fired, a cat runs while "IsRunning" is true).
// Tests read the same record. The history of calls is bounded so long runs keep a fixed footprint; the
// per-name summaries (counts, last times, values) are kept for the whole life of the controller.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/clock_stamp.hpp"
#include "engine/component.hpp"

namespace engine {

enum class AnimatorEntryKind {
    SetTrigger,
    ResetTrigger,
    /// The app (or a test) took a pending trigger.
    ConsumeTrigger,
    SetBool,
    Play,
};

/// One call made on a controller.
struct AnimatorEntry {
    long long frame = 0;
    double time = 0;
    AnimatorEntryKind kind = AnimatorEntryKind::SetTrigger;
    /// Trigger, bool or state name.
    std::string name;
    /// The bool's new value (SetBool only).
    bool value = false;
    /// Layer of a Play.
    int layer = 0;
    /// Start offset of a Play, as a fraction of the state's length.
    float normalizedTime = 0;
};

/// Everything the controller knows about one trigger.
struct AnimatorTriggerInfo {
    /// Times it was set over the controller's life.
    int count = 0;
    /// Set and neither consumed nor reset since.
    bool pending = false;
    /// When it was last set.
    ClockStamp lastSet;
};

/// Everything the controller knows about one bool parameter.
struct AnimatorBoolInfo {
    bool value = false;
    /// When the value last changed (a set to the same value is not a change); time -1 until then.
    ClockStamp changed{0, -1};
    /// Times it was set, changed or not.
    int setCount = 0;
};

/// The state a layer is in.
struct AnimatorStateInfo {
    std::string name;
    /// When Play entered it.
    ClockStamp started;
    /// Where in its cycle it started, as a fraction of its length.
    float normalizedOffset = 0;
};

class Animator : public Cloneable<Animator> {
public:
    /// Entries kept in History(); older ones are dropped first.
    static constexpr std::size_t kHistoryLimit = 256;

    /// Which set of motions the app draws for this controller ("Cat", "BoxLid", "Blink"...).
    std::string controller;

    Animator() = default;
    Animator(const Animator&) = default;

    void SetTrigger(std::string_view name);
    /// Clears a pending trigger; a trigger that is not pending stays as it is (the call is recorded).
    void ResetTrigger(std::string_view name);
    /// Takes a pending trigger: true if it was pending, and it is no longer.
    bool ConsumeTrigger(std::string_view name);
    bool IsTriggerPending(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    /// The bool's value; false for a name never set.
    bool GetBool(std::string_view name) const;

    /// Enters a state on a layer at `normalizedTime` (fraction of its length) of its cycle.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    /// The state of a layer, or null before any Play on it.
    const AnimatorStateInfo* CurrentState(int layer = 0) const;
    /// The state's name, empty before any Play on the layer.
    std::string CurrentStateName(int layer = 0) const;
    /// Seconds of game time since the layer's state was entered; 0 before any Play on it.
    double StateElapsed(int layer = 0) const;

    // The record.

    /// Times `name` was set as a trigger over the controller's life.
    int CountTrigger(std::string_view name) const;
    /// The most recently set trigger's name; empty if none was ever set.
    const std::string& LastTrigger() const { return lastTrigger_; }
    /// Game time `name` was last set as a trigger, or a negative value if never.
    double LastTriggerTime(std::string_view name) const;
    /// When the bool last changed value, or a negative value if it never did.
    double BoolChangedTime(std::string_view name) const;

    const std::map<std::string, AnimatorTriggerInfo, std::less<>>& Triggers() const { return triggers_; }
    const std::map<std::string, AnimatorBoolInfo, std::less<>>& Bools() const { return bools_; }
    const std::map<int, AnimatorStateInfo>& States() const { return states_; }

    /// The last calls, oldest first (at most kHistoryLimit).
    const std::deque<AnimatorEntry>& History() const { return history_; }
    /// Entries of one kind (and name, unless empty) still in the history.
    int CountInHistory(AnimatorEntryKind kind, std::string_view name = {}) const;
    /// Entries dropped from the front of the history so far.
    long long DroppedEntries() const { return dropped_; }
    /// Forgets the history (not the summaries).
    void ClearHistory() { history_.clear(); }

private:
    AnimatorEntry& Record(AnimatorEntryKind kind, std::string_view name, const ClockStamp& at);

    std::map<std::string, AnimatorTriggerInfo, std::less<>> triggers_;
    std::map<std::string, AnimatorBoolInfo, std::less<>> bools_;
    std::map<int, AnimatorStateInfo> states_;
    std::deque<AnimatorEntry> history_;
    std::string lastTrigger_;
    long long dropped_ = 0;
};

}  // namespace engine
