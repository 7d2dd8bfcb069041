// The player's switches: vibration and sound effects, and the accessibility switches (reduce motion,
// larger badges, high contrast), all stored here but the sound switch, which belongs to the sound system and
// is only forwarded. Vibration is stored without a save of its own (the next save of the store makes it
// durable); the accessibility switches are saved at once, since a player who needs them should not
// lose them to a browser tab closed before the next save. The accessibility switches are off when never
// written, so nothing changes for players who never touch them; only a player whose system asks for less
// motion finds reduce motion on.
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
    /// No decorative shakes, pops or idle animations; floating texts move less. True exactly when the
    /// stored "ReduceMotion" is 1, or, while it was never written, when the system asks for less motion.
    static bool IsReduceMotionOn();
    static void SetReduceMotionOn(bool on);
    /// What the player's system asks for (a browser's prefers-reduced-motion), told by the app at start;
    /// the reduce motion switch reads so until the player sets it. False until told.
    static void SetSystemReducesMotion(bool reduce) { systemReducesMotion_ = reduce; }
    /// Bigger badges and counts on the boxes. True exactly when the stored "LargerBadges" is 1.
    static bool IsLargerBadgesOn();
    static void SetLargerBadgesOn(bool on);
    /// Deeper colours under the interface's light captions and icons, and a dark rim round the selected
    /// cat or box. True exactly when the stored "HighContrast" is 1, or, while it was never written, when
    /// the system asks for more contrast.
    static bool IsHighContrastOn();
    static void SetHighContrastOn(bool on);
    /// What the player's system asks for (a browser's prefers-contrast: more), told by the app at start;
    /// the high contrast switch reads so until the player sets it. False until told.
    static void SetSystemAsksMoreContrast(bool more) { systemAsksMoreContrast_ = more; }

private:
    static constexpr const char* hapticKey = "Haptic";
    static constexpr const char* reduceMotionKey = "ReduceMotion";
    static constexpr const char* largerBadgesKey = "LargerBadges";
    static constexpr const char* highContrastKey = "HighContrast";
    static inline bool systemReducesMotion_ = false;
    static inline bool systemAsksMoreContrast_ = false;

    static void StoreAndSave(const char* key, bool on);
};

}  // namespace game
