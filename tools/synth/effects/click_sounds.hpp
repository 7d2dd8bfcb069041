// Selection and interface clicks: the cute pop when a cat is tapped, the cardboard knock of a box,
// and the two small clicks of the settings controls.
#pragma once

#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

/// A soft "mip": a rising FM blip with a hint of a mew's vowel; variants differ in pitch and shape.
Samples RenderClickCat(int variant, Rng& rng);
/// A hollow cardboard-and-wood knock; variants differ in the box's size.
Samples RenderClickBox(int variant, Rng& rng);
/// A short soft tick for buttons.
Samples RenderUiClick(Rng& rng);
/// A two-step rising "tik-tok" for switches.
Samples RenderUiToggle(Rng& rng);

}  // namespace synth
