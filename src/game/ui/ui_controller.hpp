// The single entry through which the game controller drives a level's user interface: the level label,
// the success panel, the tutorial hand and the no-possible-move banner.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.hpp"

namespace engine {
class TextLabel;
class Transform;
}  // namespace engine

namespace game {

class Tutorial;
namespace ui {
class FailPanel;
class IntroCard;
class SuccessPanel;
}  // namespace ui

class UIController : public engine::Component {
public:
    ui::SuccessPanel* successPanel = nullptr;
    ui::FailPanel* failPanel = nullptr;
    Tutorial* tutorial = nullptr;
    engine::TextLabel* levelText = nullptr;
    /// Root of the no-possible-move banner; hidden by scale 0.
    engine::Transform* noPossibleMoveTransform = nullptr;
    /// The card that introduces something new in the level (may be absent).
    ui::IntroCard* introCard = nullptr;

    /// "Level {0}".
    void SetLevel(std::int32_t level);
    void ShowSuccess(std::int32_t level, std::function<void()> onClose);
    /// The moves the level took and the fewest kept for it, on the success panel.
    void SetSuccessMoves(std::int32_t moves, std::int32_t fewest);
    /// Shows the level's intro card unless the player has seen it; false when nothing shows.
    bool ShowIntroCard(const std::string& intro);
    /// Whether the intro card is up (it takes every tap until it is closed).
    bool IsIntroCardShowing() const;
    /// Places the tutorial hand over the target's current world position.
    void ShowTutorial(engine::Transform* targetTransform);
    void HideTutorial();
    /// Pops the banner in (0.1 s, out-back), holds it 1.2 s and shrinks it away (0.1 s, in-back).
    void ShowNoPossibleMoveLeft();

    static constexpr float kBannerPop = 0.1f;
    static constexpr float kBannerHold = 1.2f;
};

}  // namespace game
