// Every text the player reads in the user interface, in one table (English). Builders and controllers
// ask for a text by its id and never spell it themselves, so a translation replaces this one table.
// Each entry also has a stable key ("hud.level") for translation files; texts with a number hold "{0}".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game::ui {

enum class UiText {
    HudLevel,             ///< "Level {0}": the HUD's level label
    NoMovesBanner,        ///< the no-possible-move banner
    SuccessTitle,         ///< the success panel's title
    SuccessLevelCaption,  ///< the word above the panel's level number
    SuccessNext,          ///< the success panel's close button
    FailRetry,            ///< the fail panel's close button
    SettingsTitle,
    SettingsSound,
    SettingsMusic,
    SettingsVibration,
    SettingsAccessibility,  ///< heading of the accessibility switches
    SettingsReduceMotion,
    SettingsLargerBadges,
    SettingsHighContrast,
    SettingsClose,
    SuccessMoves,        ///< "Taps {0}": the taps on cats and boxes the level took, on the success panel
    SuccessFewestMoves,  ///< "Fewest {0}": the fewest moves the player has finished the level in
    IntroTapToClose,     ///< the hint under an intro card's line
    IntroTwoCellBox,     ///< intro cards: one line each, shown once per player
    IntroBigBox,
    IntroBoxInTheWay,
    IntroRocks,
    IntroMixedBox,
    IntroKind4,
    IntroKind5,
    IntroKind6,
    AdNotReady,  ///< the floating text when no advert can be shown
    Count        ///< number of texts; not a text
};

struct UiTextEntry {
    UiText id;
    std::string_view key;      ///< stable name for translation files
    std::string_view english;  ///< the text as shown
};

/// The whole table, in the order of UiText.
const UiTextEntry* UiTextTable();
inline constexpr std::size_t kUiTextCount = static_cast<std::size_t>(UiText::Count);

/// The text of `id`.
std::string_view Text(UiText id);
/// The text of `id` with "{0}" replaced by `value` in decimal.
std::string Text(UiText id, std::int64_t value);

}  // namespace game::ui
