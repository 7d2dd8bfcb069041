// HUD, panels, tutorial and banner.
#include "game/ui/ui_controller.hpp"

#include "engine/runtime.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/game_settings.hpp"
#include "game/ui/intro_card.hpp"
#include "game/ui/result_panel.hpp"
#include "game/ui/tutorial.hpp"
#include "game/ui/ui_strings.hpp"

namespace game {

// Forwards calls about the level to the label, panels, card and tutorial hand, and animates the
// banner itself. Each part is an optional pointer tested before use, so a missing one turns its
// call into a no-op, or into false for the two intro card queries.
void UIController::SetLevel(std::int32_t level) {
    if (levelText)
        levelText->SetText(ui::Text(ui::UiText::HudLevel, level));
}

void UIController::ShowSuccess(std::int32_t level, std::function<void()> onClose) {
    if (successPanel)
        successPanel->Show(level, std::move(onClose));
}

void UIController::SetSuccessMoves(std::int32_t moves, std::int32_t fewest) {
    if (successPanel)
        successPanel->SetMoves(moves, fewest);
}

bool UIController::ShowIntroCard(const std::string& intro) {
    return introCard && introCard->ShowOnce(intro);
}

bool UIController::IsIntroCardShowing() const {
    return introCard && introCard->IsShowing();
}

void UIController::ShowTutorial(engine::Transform* targetTransform) {
    if (tutorial && targetTransform)
        tutorial->Show(targetTransform->position());
}

void UIController::HideTutorial() {
    if (tutorial)
        tutorial->Hide();
}

void UIController::ShowNoPossibleMoveLeft() {
    // The callback below captures this local pointer, so it does not need the controller itself.
    engine::Transform* banner = noPossibleMoveTransform;
    if (!banner)
        return;
    auto& tweens = runtime().tweens();
    banner->SetLocalScale(0.0f);
    tweens.Kill(banner);  // a pending shrink from an earlier call goes with it
    // Reduced motion: the same times without the overshoot of the pop.
    const bool calm = GameSettings::IsReduceMotionOn();
    const engine::Ease in = calm ? engine::Ease::Linear : engine::Ease::OutBack;
    const engine::Ease out = calm ? engine::Ease::Linear : engine::Ease::InBack;
    // The shrink is created only once the pop completes, so the two never scale the banner at the
    // same time. Its delay counts from then: pop 0 to 0.1 s, hold until 1.3 s, gone at 1.4 s.
    tweens.Scale(banner, 1.0f, kBannerPop).SetEase(in).OnComplete([banner, &tweens, out] {
        tweens.Scale(banner, 0.0f, kBannerPop).SetEase(out).SetDelay(kBannerHold);
    });
}

}  // namespace game
