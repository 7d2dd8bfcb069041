// Play, stop and the self-ending of a particle effect.
#include "engine/anim/particle_effect.hpp"

namespace engine {

namespace {
// Frame times add up to a hair less than round durations; end on the frame that reaches the duration.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void ParticleEffect::Play() {
    playing_ = true;
    ++playCount_;
    started_ = StampNow(*this);
    stoppedAt_ = -1;
}

void ParticleEffect::Stop() {
    if (!IsPlaying())
        return;
    playing_ = false;
    stoppedAt_ = GameTimeOf(*this);
}

bool ParticleEffect::IsPlaying() const {
    if (!playing_)
        return false;
    return loop || GameTimeOf(*this) - started_.time + kTimeTolerance < duration;
}

double ParticleEffect::StopTime() const {
    if (stoppedAt_ >= 0)
        return stoppedAt_;
    if (!playing_ || loop)
        return -1;
    return started_.time + duration;
}

double ParticleEffect::Elapsed() const {
    return playCount_ == 0 ? 0.0 : GameTimeOf(*this) - started_.time;
}

void ParticleEffect::Awake() {
    if (playOnAwake)
        Play();
}

void ParticleEffect::OnDisable() {
    Stop();
}

}  // namespace engine
