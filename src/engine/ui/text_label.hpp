// A UI text label. It is shown while its object is active (and the component enabled).
#pragma once

#include <string>

#include "engine/ui/graphic.hpp"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TextLabel : public Cloneable<TextLabel, Graphic> {
public:
    std::string text;
    /// Height of the font in UI units (screen pixels on a screen-space canvas).
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    /// Name of the font in the game's fonts list; empty uses the default font.
    std::string font;

    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
