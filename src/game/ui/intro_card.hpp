// The card that introduces something new in a level ("Big boxes take more cats"): one line from the UI
// strings, shown over the board when the level starts, closed by a tap anywhere. Each card shows once
// per player: closing it stores that it was seen with the player's progress.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "game/ui/ui_strings.hpp"

namespace engine {
class TextLabel;
}

namespace game::ui {

/// The text of an intro card by its name in the level file ("bigBox", "rocks", ...); none when the
/// name is not known.
std::optional<UiText> IntroCardText(std::string_view intro);

class IntroCard : public engine::Component {
public:
    engine::TextLabel* lineText = nullptr;

    /// Shows the card named `intro` unless the player has already closed it. False when nothing shows
    /// (seen before, or a name without a card, which is logged).
    bool ShowOnce(const std::string& intro);
    /// Bound to the card's full-screen tap target: hides the card and stores it as seen.
    void OnTap();

    bool IsShowing() const { return !_shown.empty(); }

private:
    std::string _shown;
};

}  // namespace game::ui
