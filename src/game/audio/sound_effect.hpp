// One variant of a named sound: the clip, how loud it plays and the range its pitch is drawn from.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.hpp"

namespace game {

struct SoundEffect {
    std::shared_ptr<const engine::AudioClip> audioClip;
    /// Volume factor of the one-shot.
    float volumeScale = 1.0f;
    /// Lowest pitch factor.
    float minPitch = 1.0f;
    /// Highest pitch factor.
    float maxPitch = 1.0f;
};

}  // namespace game
