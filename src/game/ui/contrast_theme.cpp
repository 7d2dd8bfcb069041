// Colour swaps for the high contrast switch.
#include "game/ui/contrast_theme.hpp"

#include "engine/ui/graphic.hpp"
#include "game/flow/game_settings.hpp"

namespace game {

void ContrastTheme::Add(engine::Graphic* graphic, engine::Color strong) {
    if (!graphic)
        return;
    // The colour at this moment becomes the normal one, so add the graphic before anything tints
    // it.
    entries_.push_back({graphic, graphic->color, strong});
    // LateUpdate acts only on a change of the switch, so a late arrival must be coloured here.
    if (applied_ == 1)
        graphic->color = strong;
}

void ContrastTheme::Apply() {
    const bool on = GameSettings::IsHighContrastOn();
    for (const Entry& e : entries_)
        e.graphic->color = on ? e.strong : e.normal;
    applied_ = on ? 1 : 0;
}

void ContrastTheme::LateUpdate() {
    if (applied_ != (GameSettings::IsHighContrastOn() ? 1 : 0))
        Apply();
}

}  // namespace game
