// One music entry of the music system: the tag it is addressed by, the clip, its volume and whether it
// starts with the music system.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"

namespace game {

struct MusicInfo {
    std::string tag;
    std::shared_ptr<const engine::AudioClip> music;
    float volume = 1.0f;
    bool playOnAwake = false;
};

}  // namespace game
