// Result panels.
#include "game/ui/result_panel.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/ui/text_label.hpp"
#include "game/ui/ui_strings.hpp"

namespace game::ui {

void ResultPanel::Show(std::int32_t level, std::function<void()> onCloseCallback) {
    if (levelText)
        levelText->SetText(std::to_string(level));
    // Set before activation, so code that runs as the panel opens already finds the new callback.
    onClose = std::move(onCloseCallback);
    gameObject()->SetActive(true);
}

void ResultPanel::SetMoves(std::int32_t moves, std::int32_t fewest) {
    if (movesText)
        movesText->SetText(Text(UiText::SuccessMoves, moves) + "   " +
                           Text(UiText::SuccessFewestMoves, fewest));
}

// The callback is kept after the call, so a second click on the open panel calls it again.
void ResultPanel::OnClickClose() {
    if (onClose)
        onClose();
}

}  // namespace game::ui
