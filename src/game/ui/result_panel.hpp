// The success and fail panels: show the level number and call back when the player closes them. The
// panel stays open after its close; the next scene load replaces it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.hpp"

namespace engine {
class TextLabel;
}

namespace game::ui {

class ResultPanel : public engine::Component {
public:
    engine::TextLabel* levelText = nullptr;
    /// Shows the moves the level took and the fewest kept for it (may be absent).
    engine::TextLabel* movesText = nullptr;
    /// What to do when the player closes the panel; empty until the panel is shown.
    std::function<void()> onClose;

    /// Shows the level number (plain decimal), keeps `onClose` and opens the panel.
    void Show(std::int32_t level, std::function<void()> onCloseCallback);
    /// "Taps 14   Fewest 12" on the moves label (every tap on a cat or a box counts).
    void SetMoves(std::int32_t moves, std::int32_t fewest);
    /// Bound to the panel's close control.
    void OnClickClose();
};

class SuccessPanel : public ResultPanel {};
class FailPanel : public ResultPanel {};

}  // namespace game::ui
