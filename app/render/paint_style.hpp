// How the painters draw this frame beyond what the scene says: the player's accessibility switches
// (reduce motion, larger badges, high contrast) and the screen's UI unit. Tests also switch the kind symbols
// off to measure them.
#pragma once

namespace app {

struct PaintStyle {
    /// Draw each cat kind's symbol (on the cat's collar tag and on badge faces).
    bool kindSymbols = true;
    /// No decorative motion: no idle sway, bob, tail wag, hint lift or badge pop.
    bool reduceMotion = false;
    /// Badges and their counts drawn bigger.
    bool largerBadges = false;
    /// The selection drawn as a solid tile with a dark rim instead of a faint pulsing tint.
    bool highContrast = false;
    /// Pixels per design pixel of a 540 x 960 screen (in either orientation; the smaller ratio).
    float uiUnit = 1.0f;
};

}  // namespace app
