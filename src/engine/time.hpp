// Frame time of a runtime: scaled and unscaled delta, the game clock (scaled time since start), the
// unscaled clock, the frame count and the target frame rate setting. The runtime advances it once per
// `Step`; nothing else writes it.
#pragma once

namespace engine {

class Time {
public:
    /// Scaled duration of the current frame, in seconds.
    float deltaTime() const { return deltaTime_; }
    /// Real duration of the current frame, in seconds.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// The game clock: scaled seconds since the runtime started, including the current frame.
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    /// Unscaled seconds since the runtime started, including the current frame.
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    /// Number of frames stepped so far; the first frame is 1.
    long long frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// Frames per second the front end should aim for; -1 means "as fast as the display allows".
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Called by the runtime at the start of a frame.
    void Advance(float dt) {
        if (dt < 0)
            dt = 0;
        unscaledDeltaTime_ = dt;
        deltaTime_ = dt * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += dt;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    long long frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = -1;
};

}  // namespace engine
