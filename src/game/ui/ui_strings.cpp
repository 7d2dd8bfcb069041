// The English table. Order follows UiText; a test checks that every id sits at its own index.
#include "game/ui/ui_strings.hpp"

namespace game::ui {

namespace {

// Keeps the texts in one array whose index is the numeric value of UiText, so a lookup is a cast
// and a bounds check. The lookup never compares the stored id, so a row out of order would show
// another entry's text. The Text overload with a number fetches its pattern through the plain one
// and builds a new string.
constexpr UiTextEntry kTable[] = {
    {UiText::HudLevel, "hud.level", "Level {0}"},
    {UiText::NoMovesBanner, "banner.no_moves", "No moves left - shuffling!"},
    {UiText::SuccessTitle, "success.title", "Level complete!"},
    {UiText::SuccessLevelCaption, "success.level_caption", "Level"},
    {UiText::SuccessNext, "success.next", "Next level"},
    {UiText::FailRetry, "fail.retry", "Try again"},
    {UiText::SettingsTitle, "settings.title", "Settings"},
    {UiText::SettingsSound, "settings.sound", "Sound"},
    {UiText::SettingsMusic, "settings.music", "Music"},
    {UiText::SettingsVibration, "settings.vibration", "Vibration"},
    {UiText::SettingsAccessibility, "settings.accessibility", "Accessibility"},
    {UiText::SettingsReduceMotion, "settings.reduce_motion", "Reduce motion"},
    {UiText::SettingsLargerBadges, "settings.larger_badges", "Larger badges"},
    {UiText::SettingsHighContrast, "settings.high_contrast", "High contrast"},
    {UiText::SettingsClose, "settings.close", "Close"},
    {UiText::SuccessMoves, "success.moves", "Taps {0}"},
    {UiText::SuccessFewestMoves, "success.fewest_moves", "Fewest {0}"},
    {UiText::IntroTapToClose, "intro.tap_to_close", "Tap to play"},
    {UiText::IntroTwoCellBox, "intro.two_cell_box", "Long boxes cover two cells"},
    {UiText::IntroBigBox, "intro.big_box", "Big boxes take more cats"},
    {UiText::IntroBoxInTheWay, "intro.box_in_the_way", "A box in the way blocks the cats behind it"},
    {UiText::IntroRocks, "intro.rocks", "Rocks block the path"},
    {UiText::IntroMixedBox, "intro.mixed_box", "Some boxes take two kinds of cats"},
    {UiText::IntroKind4, "intro.kind4", "A fourth kind of cat joins in"},
    {UiText::IntroKind5, "intro.kind5", "A fifth kind of cat joins in"},
    {UiText::IntroKind6, "intro.kind6", "A sixth kind of cat joins in"},
    {UiText::AdNotReady, "ad.not_ready", "Ad not ready"},
};
// Catches a missing or extra row at compile time, but not two swapped rows.
static_assert(sizeof(kTable) / sizeof(kTable[0]) == kUiTextCount, "one entry per UiText");

}  // namespace

const UiTextEntry* UiTextTable() {
    return kTable;
}

std::string_view Text(UiText id) {
    const auto index = static_cast<std::size_t>(id);
    // Count and values beyond it give an empty view, as does a negative one, which the cast turns
    // into a huge index.
    return index < kUiTextCount ? kTable[index].english : std::string_view();
}

std::string Text(UiText id, std::int64_t value) {
    const std::string_view pattern = Text(id);
    std::string out;
    const std::string number = std::to_string(value);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Near the end compare sees fewer than three characters, which cannot equal the
        // placeholder, so nothing past the pattern is read.
        if (pattern.compare(i, 3, "{0}") == 0) {
            out += number;
            // The loop's own increment passes the third character. For "Level {0}" and 12, the
            // match at 6 moves i to 8, then 9 ends the loop with "Level 12".
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace game::ui
