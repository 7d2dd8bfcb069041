// The root of a user interface. A screen-space canvas covers the whole screen: it keeps its object at
// the screen's centre with no turn, so the world units of everything under it are screen pixels (origin
// lower-left, y up). Its own units are pixels too (scale 1), unless it is laid out for a reference
// resolution: then it is scaled to fit that resolution into the screen, and its elements keep their
// share of the screen through every resize and turn. A world-space canvas sits where its transform puts
// it, its rectangle given by its own RectTransform's size; it is drawn in the scene and takes no pointer
// hits.
#pragma once

#include <optional>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/rect.hpp"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Cloneable<Canvas> {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Canvases with a higher order are drawn later, on top, and are hit first.
    int sortingOrder = 0;
    /// A screen-space canvas's layout size: the canvas is scaled by the smaller of the screen's ratios
    /// to it (a 1080 by 1920 layout fills a 540 by 960 screen at 0.5 and a landscape 1920 by 1080 one
    /// at 0.5625). Unset: one unit is one pixel.
    std::optional<Vec2> referenceResolution;
    /// The layout size for a screen wider than it is tall, where the one above would leave a portrait
    /// layout's elements a fraction of their size (unset: the one above serves every screen).
    std::optional<Vec2> landscapeResolution;

    bool isScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
    /// The canvas's rectangle relative to its object's position. Brings a screen-space canvas's
    /// placement up to date with the screen first.
    Rect localRect();
    /// Screen pixels per canvas unit for the screen as it is now (1 for a world-space canvas).
    float scaleFactor() const;

protected:
    void Awake() override;
};

}  // namespace engine
