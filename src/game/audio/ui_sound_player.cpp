// UI controls to the sound system.
#include "game/audio/ui_sound_player.hpp"

#include "game/audio/sound_system.hpp"

namespace game {

void UISoundPlayer::Play(const std::string& value) {
    SoundSystem::Play(value);
}

}  // namespace game
