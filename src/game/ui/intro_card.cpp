// Intro cards: names to texts, showing once, closing by a tap.
#include "game/ui/intro_card.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/app_manager.hpp"

namespace game::ui {

std::optional<UiText> IntroCardText(std::string_view intro) {
    struct Card {
        std::string_view name;
        UiText text;
    };
    static constexpr Card kCards[] = {
        {"twoCellBox", UiText::IntroTwoCellBox},
        {"bigBox", UiText::IntroBigBox},
        {"boxInTheWay", UiText::IntroBoxInTheWay},
        {"rocks", UiText::IntroRocks},
        {"mixedBox", UiText::IntroMixedBox},
        {"kind4", UiText::IntroKind4},
        {"kind5", UiText::IntroKind5},
        {"kind6", UiText::IntroKind6},
    };
    // Names are compared exactly, including upper and lower case.
    for (const Card& card : kCards) {
        if (card.name == intro)
            return card.text;
    }
    return std::nullopt;
}

bool IntroCard::ShowOnce(const std::string& intro) {
    // An empty name is a level without a card, so it returns without the warning that an unknown
    // name gets.
    if (intro.empty() || AppManager::IntroSeen(intro))
        return false;
    const auto text = IntroCardText(intro);
    if (!text) {
        engine::log::Warning("Intro card '" + intro + "' is not known; the level starts without a card.");
        return false;
    }
    if (lineText)
        lineText->SetText(std::string(Text(*text)));
    // The name serves as the showing state as well: IsShowing tests it, and OnTap needs it to know
    // which card to store.
    _shown = intro;
    gameObject()->SetActive(true);
    return true;
}

void IntroCard::OnTap() {
    // A further tap after closing finds the name empty and stores nothing.
    if (_shown.empty())
        return;
    // Stored on closing, not on showing, so a card that was never tapped away appears again. This
    // must come before the name is cleared.
    AppManager::SetIntroSeen(_shown);
    _shown.clear();
    gameObject()->SetActive(false);
}

}  // namespace game::ui
