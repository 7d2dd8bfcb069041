// A particle effect as the game drives it: play, stop, is playing. The engine simulates no particles;
// it keeps when the effect was started and stopped so the app can draw the puff, and ends a non-looping
// effect by itself once its duration has passed (counted in game time).
#pragma once

#include <string>

#include "engine/anim/clock_stamp.hpp"
#include "engine/component.hpp"

namespace engine {

class ParticleEffect : public Cloneable<ParticleEffect> {
public:
    /// Which look the app draws ("JumpPuff", "ShufflePuff", "BoxBurst"...).
    std::string effect;
    /// Seconds one play lasts before it stops by itself, unless it loops.
    float duration = 1.0f;
    /// Plays until stopped.
    bool loop = false;
    /// Plays when its object first becomes active.
    bool playOnAwake = false;

    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect&) = default;

    /// Starts a play; a play still running starts over.
    void Play();
    /// Ends the running play at once; nothing if none runs.
    void Stop();
    bool IsPlaying() const;

    /// Plays started over the effect's life.
    int PlayCount() const { return playCount_; }
    /// When the latest play started (frame 0, time -1 before the first).
    const ClockStamp& StartStamp() const { return started_; }
    double StartTime() const { return started_.time; }
    /// When the latest play ended or will end by itself; negative while a looping play runs or before
    /// the first play.
    double StopTime() const;
    /// Game seconds since the latest play started; 0 before the first.
    double Elapsed() const;

protected:
    void Awake() override;
    /// Deactivating the object clears its effect.
    void OnDisable() override;

private:
    bool playing_ = false;
    int playCount_ = 0;
    ClockStamp started_{0, -1};
    double stoppedAt_ = -1;
};

}  // namespace engine
