// Draws the notices of the MessageBoard as soft banners at the top of the safe area: amber for
// warnings, coral for errors, sliding in and fading out.
#pragma once

#include <SDL.h>

#include "app/message_board.hpp"
#include "app/render/draw_list.hpp"
#include "app/render/text_renderer.hpp"

namespace app {

class OverlayRenderer {
public:
    OverlayRenderer(SDL_Renderer* renderer, TextRenderer& text) : renderer_(renderer), text_(text) {}

    /// `topInset` keeps the banners below a cut-out (pixels from the top).
    void DrawNotices(const MessageBoard& board, int w, int h, float topInset);

private:
    SDL_Renderer* renderer_;
    TextRenderer& text_;
    DrawList list_;
};

/// Splits `text` into lines no wider than `maxWidth` pixels at font height `px`.
std::vector<std::string> WrapText(TextRenderer& text, const std::string& s, float px, float maxWidth);

}  // namespace app
