// The screen-space user interface of a level scene: HUD with the level label, restart and settings
// buttons; the no-possible-move banner; the success and fail panels; the tutorial hand; the settings
// panel with its sound, music and vibration toggles and the accessibility switches. Layout is by anchors
// inside the screen's safe area, so it fits any screen.
#pragma once

#include "engine/scene.hpp"

namespace engine {
class Button;
class Camera;
class Toggle;
}  // namespace engine

namespace game {
class SettingsPanel;
class UIController;
}  // namespace game

namespace content {

struct LevelUi {
    game::UIController* controller = nullptr;
    engine::Button* restartButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* successCloseButton = nullptr;
    engine::Button* introCardButton = nullptr;
    game::SettingsPanel* settingsPanel = nullptr;
};

LevelUi BuildLevelUi(engine::Scene& scene, engine::Camera* camera);

/// Names of the clickable controls, as the headless runner addresses them.
inline constexpr const char* kRestartButton = "RestartButton";
inline constexpr const char* kSettingsButton = "SettingsButton";
inline constexpr const char* kSuccessCloseButton = "SuccessCloseButton";
inline constexpr const char* kIntroCardButton = "IntroCardButton";
inline constexpr const char* kSettingsCloseButton = "SettingsCloseButton";
inline constexpr const char* kSoundToggle = "SoundToggle";
inline constexpr const char* kVibrationToggle = "VibrationToggle";
inline constexpr const char* kMusicToggle = "MusicToggle";
inline constexpr const char* kReduceMotionToggle = "ReduceMotionToggle";
inline constexpr const char* kLargerBadgesToggle = "LargerBadgesToggle";
inline constexpr const char* kHighContrastToggle = "HighContrastToggle";

}  // namespace content
