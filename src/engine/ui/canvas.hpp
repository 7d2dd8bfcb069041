// The root of a user interface. A screen-space canvas covers the whole screen: it keeps its object at
// the screen's centre with no turn and scale 1, so the world units of everything under it are screen
// pixels (origin lower-left, y up). A world-space canvas sits where its transform puts it, its rectangle
// given by its own RectTransform's size; it is drawn in the scene and takes no pointer hits.
#pragma once

#include "engine/component.hpp"
#include "engine/rect.hpp"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Cloneable<Canvas> {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Canvases with a higher order are drawn later, on top, and are hit first.
    int sortingOrder = 0;

    bool isScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
    /// The canvas's rectangle relative to its object's position. Brings a screen-space canvas's
    /// placement up to date with the screen first.
    Rect localRect();

protected:
    void Awake() override;
};

}  // namespace engine
