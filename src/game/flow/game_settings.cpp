// Switch reads and writes.
#include "game/flow/game_settings.hpp"

#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "game/audio/sound_system.hpp"

namespace game {

// Reads and writes the player's switches as 1 or 0 in the current preference store. Each read asks
// the store again, and each write to it is saved at once through this helper. The sound switch
// bypasses the store and goes to the sound system.
void GameSettings::StoreAndSave(const char* key, bool on) {
    engine::PreferenceStore& prefs = engine::CurrentPrefs();
    prefs.SetInt(key, on ? 1 : 0);
    prefs.Save();
}

bool GameSettings::IsHapticOn() {
    return engine::CurrentPrefs().GetInt(hapticKey, 1) == 1;
}

void GameSettings::SetHapticOn(bool on) {
    StoreAndSave(hapticKey, on);  // else a game closed before the next save forgets it
}

bool GameSettings::IsReduceMotionOn() {
    // The system's wish is only the default of a key never written: a stored 0 keeps motion on
    // even when the system asks for less.
    return engine::CurrentPrefs().GetInt(reduceMotionKey, systemReducesMotion_ ? 1 : 0) == 1;
}

void GameSettings::SetReduceMotionOn(bool on) {
    StoreAndSave(reduceMotionKey, on);
}

bool GameSettings::IsLargerBadgesOn() {
    return engine::CurrentPrefs().GetInt(largerBadgesKey, 0) == 1;
}

void GameSettings::SetLargerBadgesOn(bool on) {
    StoreAndSave(largerBadgesKey, on);
}

bool GameSettings::IsHighContrastOn() {
    return engine::CurrentPrefs().GetInt(highContrastKey, systemAsksMoreContrast_ ? 1 : 0) == 1;
}

void GameSettings::SetHighContrastOn(bool on) {
    StoreAndSave(highContrastKey, on);
}

bool GameSettings::IsSfxOn() {
    SoundSystem* sound = SoundSystem::Instance();
    return sound ? !sound->IsMuted() : false;
}

void GameSettings::SetSfxOn(bool on) {
    SoundSystem* sound = SoundSystem::Instance();
    // Without a sound system the change is dropped, not kept for later, and IsSfxOn goes on
    // reading false.
    if (!sound) {
        engine::log::Warning("SoundSystem not found, cannot set mute status.");
        return;
    }
    sound->SetIsMuted(!on);
}

}  // namespace game
