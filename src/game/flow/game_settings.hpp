// The player's two feedback switches, vibration and sound effects. Vibration is stored here (without a
// save of its own: the next save of the store makes it durable); the sound switch belongs to the sound
// system and is only forwarded.
#pragma once

namespace game {

class GameSettings {
public:
    /// True exactly when the stored "Haptic" is 1; on when never written.
    static bool IsHapticOn();
    static void SetHapticOn(bool on);
    /// The opposite of the sound system's mute switch; off when there is no sound system.
    static bool IsSfxOn();
    static void SetSfxOn(bool on);

private:
    static constexpr const char* hapticKey = "Haptic";
};

}  // namespace game
