// The debug options panel, opened with F1: one row per action of the runtime's engine::DebugPanel
// (next and previous level, the stand-in advert, ...) and the app's own switches (drawing the
// navigation grid's boxes). While it is open it takes every tap, so nothing reaches the board.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/math.hpp"

namespace engine {
class Runtime;
}

namespace app {

class DrawList;
class TextRenderer;

class DebugOverlay {
public:
    bool open() const { return open_; }
    void Toggle() { open_ = !open_; }
    void Close() { open_ = false; }

    /// Draw the navigation grid's boxes over the board.
    bool showNavigationBoxes = false;

    /// Taps while open: runs the row under `point` (SDL pixels) or closes on a tap outside the card.
    /// Returns whether the overlay took the tap.
    bool Click(engine::Runtime& runtime, engine::Vec2 point);

    /// Draws the panel (when open) into `list`, flushing it before text.
    void Draw(engine::Runtime& runtime, SDL_Renderer* renderer, DrawList& list, TextRenderer& text, int w,
              int h);

    struct Row {
        std::string label;
        std::function<void(engine::Runtime&)> run;
        bool isSwitch = false;
        bool on = false;
        SDL_FRect rect{};
        /// The label's text size: the panel's own, or smaller where the label would not fit its row.
        float textPx = 0;
    };
    /// The rows as last laid out (for tests).
    const std::vector<Row>& rows() const { return rows_; }
    /// Builds the rows for the current actions and screen, sizing each label to fit its row.
    void Layout(engine::Runtime& runtime, TextRenderer& text, int w, int h);

private:
    bool open_ = false;
    std::vector<Row> rows_;
    SDL_FRect card_{};
};

}  // namespace app
