// Turns SDL events into engine input: keys by their label (so R is the key marked R on any layout),
// mouse buttons and touches as finger-downs, mouse motion as the pointer position. SDL gives window
// points with the origin at the top-left; the engine wants pixels with the origin at the lower-left,
// so positions are scaled by the high-DPI factor and flipped here, in one place.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/input.hpp"

namespace app {

/// The engine key for an SDL key code; Key::Unknown for keys the game has no name for.
engine::Key KeyFromSdl(SDL_Keycode code);

class InputBridge {
public:
    /// Window size in points and renderer output size in pixels, for the coordinate change.
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);

    /// Engine pixels (lower-left origin) of a window point (top-left origin).
    engine::Vec2 ToEngine(float windowX, float windowY) const;
    /// Engine pixels of a touch given in SDL's normalised 0..1 coordinates.
    engine::Vec2 TouchToEngine(float nx, float ny) const;
    /// SDL renderer pixels (top-left origin) of an engine point.
    engine::Vec2 EngineToRenderer(engine::Vec2 p) const { return {p.x, float(pixelH_) - p.y}; }

    /// Feeds one event to `input`; returns true when it was an input event. Finger-downs are also
    /// listed in `fingersDown` (engine pixels) so the caller can deliver the UI click after the frame.
    bool Feed(const SDL_Event& event, engine::Input& input, std::vector<engine::Vec2>& fingersDown);
    /// Releases every key still held (the window lost focus, so the key-ups would never come).
    void ReleaseAll(engine::Input& input);

private:
    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    std::vector<engine::Key> held_;
};

}  // namespace app
