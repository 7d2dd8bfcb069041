// Settings toggles wired to the switches.
#include "game/ui/settings_panel.hpp"

#include "engine/ui/toggle.hpp"
#include "game/audio/music_system.hpp"
#include "game/flow/game_settings.hpp"

namespace game {

// Works in two passes, first showing the stored values and then attaching the listeners. Each
// toggle may be absent and is tested in both passes.
void SettingsPanel::Start() {
    if (sfxToggle)
        sfxToggle->SetIsOnWithoutNotify(GameSettings::IsSfxOn());
    if (hapticToggle)
        hapticToggle->SetIsOnWithoutNotify(GameSettings::IsHapticOn());
    if (reduceMotionToggle)
        reduceMotionToggle->SetIsOnWithoutNotify(GameSettings::IsReduceMotionOn());
    if (largerBadgesToggle)
        largerBadgesToggle->SetIsOnWithoutNotify(GameSettings::IsLargerBadgesOn());
    if (highContrastToggle)
        highContrastToggle->SetIsOnWithoutNotify(GameSettings::IsHighContrastOn());
    // Players expect the music switch to work like the other two.
    MusicSystem* music = MusicSystem::Instance();
    // The toggle means audible while the music system stores muted, so the value is inverted here
    // and again in the listener. Without a music system the toggle shows off.
    if (musicToggle)
        musicToggle->SetIsOnWithoutNotify(music ? !music->IsMuted() : false);

    // The listeners capture nothing and go through static calls, so they hold no pointer to this
    // panel.
    if (sfxToggle)
        sfxToggle->onValueChanged.Subscribe([](bool on) { GameSettings::SetSfxOn(on); });
    if (hapticToggle)
        hapticToggle->onValueChanged.Subscribe([](bool on) { GameSettings::SetHapticOn(on); });
    if (reduceMotionToggle)
        reduceMotionToggle->onValueChanged.Subscribe([](bool on) { GameSettings::SetReduceMotionOn(on); });
    if (largerBadgesToggle)
        largerBadgesToggle->onValueChanged.Subscribe([](bool on) { GameSettings::SetLargerBadgesOn(on); });
    if (highContrastToggle)
        highContrastToggle->onValueChanged.Subscribe([](bool on) { GameSettings::SetHighContrastOn(on); });
    if (musicToggle) {
        // The music system is looked up again at each change instead of keeping the pointer from
        // above, which could be out of date by then. Without one, the change has no effect.
        musicToggle->onValueChanged.Subscribe([](bool on) {
            if (MusicSystem* m = MusicSystem::Instance())
                m->SetIsMuted(!on);
        });
    }
}

}  // namespace game
