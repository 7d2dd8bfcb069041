// The moment something happened, as the animation pieces record it: the frame number and the game clock
// (scaled seconds) of the runtime a component lives in. The app turns these stamps into motion.
#pragma once

namespace engine {

class Component;

struct ClockStamp {
    /// Frame count at the time; 0 before the first frame or without a runtime.
    long long frame = 0;
    /// Game clock (scaled seconds since the runtime started).
    double time = 0;
};

/// The current frame and game time of the runtime that `component` belongs to (the current runtime
/// for template objects); zero without any runtime.
ClockStamp StampNow(const Component& component);

/// Game time of the runtime that `component` belongs to; 0 without any runtime.
double GameTimeOf(const Component& component);

}  // namespace engine
