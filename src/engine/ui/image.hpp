// A UI picture: the name of a sprite in the game's art, tinted by its colour. Disabling the component
// hides the picture without hiding the element's children.
#pragma once

#include <string>

#include "engine/ui/graphic.hpp"

namespace engine {

class Image : public Cloneable<Image, Graphic> {
public:
    /// Name of the picture; empty draws a plain rectangle of the colour.
    std::string sprite;
    /// Keep the picture's proportions inside the rectangle.
    bool preserveAspect = false;
};

}  // namespace engine
