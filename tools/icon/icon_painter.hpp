// The app icon: a sleepy cat peeking out of an open cardboard box on grass. Drawn from a few shapes
// in unit coordinates, 4x4 samples per pixel, so every size is sharp.
#pragma once

#include "icon/png_writer.hpp"

namespace icon {

enum class IconShape {
    Rounded,   ///< rounded square, transparent corners (browser tabs, home screens that do not mask)
    Maskable,  ///< full bleed, the picture inside the centre circle that launchers may cut out
};

RgbaImage PaintIcon(int size, IconShape shape);

}  // namespace icon
