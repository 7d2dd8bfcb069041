// Banner layout: each notice wraps its text to the card width; at most a few lines each, so a long
// path in an error does not cover the board.
#include "app/render/overlay_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/render/palette.hpp"

namespace app {

// Stacks the board's notices as cards below the top inset, in the order the board holds them. Text
// is broken at whitespace to fit a measured width, so line breaks in a message count as plain
// spaces. Card sizes follow from the wrapped line counts, which is why the whole layout is done
// before anything is drawn.
std::vector<std::string> WrapText(TextRenderer& text, const std::string& s, float px, float maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream words(s);
    std::string word;
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && text.Measure(candidate, px).x > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        // A single word wider than the card (a long path) is cut where it overflows.
        while (text.Measure(line, px).x > maxWidth && line.size() > 8) {
            // Starting one short of the full length makes every pass remove something, and cut
            // never drops below 1, so the loop ends. A piece of 8 chars or fewer is kept even if
            // too wide.
            std::size_t cut = line.size() - 1;
            while (cut > 1 && text.Measure(line.substr(0, cut), px).x > maxWidth)
                --cut;
            lines.push_back(line.substr(0, cut));
            line = line.substr(cut);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void OverlayRenderer::DrawNotices(const MessageBoard& board, int w, int h, float topInset) {
    if (board.notices().empty())
        return;
    // The tighter side sets the scale, never below 0.6: a 1080 x 1200 target gives min(2, 1.25) =
    // 1.25, so text is 23.75 px.
    const float unit = std::max(0.6f, std::min(w / 540.0f, h / 960.0f));
    const float px = 19 * unit, pad = 14 * unit, lineH = px * 1.3f;
    const float cardW = std::min(float(w) - 24 * unit, 520 * unit);
    float y = topInset + 12 * unit;
    struct Laid {
        std::vector<std::string> lines;
        SDL_FRect rect;
        float alpha;
        Rgba fill;
    };
    std::vector<Laid> laid;
    for (const Notice& n : board.notices()) {
        auto lines = WrapText(text_, n.text, px, cardW - 2 * pad);
        if (lines.size() > 4) {
            lines.resize(4);
            lines.back() += " ...";
        }
        // Both ramps run 0 to 1 and the lower one wins. At age 0.1 with a long lifetime, appear
        // and alpha are 0.4 and the card sits 12 units above its place.
        const float appear = std::clamp(n.age / 0.25f, 0.0f, 1.0f);
        const float fade = std::clamp((n.lifetime - n.age) / 0.5f, 0.0f, 1.0f);
        const float alpha = std::min(appear, fade);
        const float slide = (1.0f - appear) * -20 * unit;
        const float cardH = lines.size() * lineH + 2 * pad;
        laid.push_back({lines,
                        {(w - cardW) * 0.5f, y + slide, cardW, cardH},
                        alpha,
                        n.level == engine::LogLevel::Error ? palette::kError : palette::kWarning});
        // Only a leaving notice gives up its place, so arriving ones never overlap.
        y += (cardH + 8 * unit) * fade;
    }
    for (const Laid& l : laid) {
        list_.RoundedRect({l.rect.x, l.rect.y + 4 * unit, l.rect.w, l.rect.h}, 16 * unit,
                          Rgba{0, 0, 0, 50}.WithAlpha(l.alpha));
        list_.RoundedRect(l.rect, 16 * unit, l.fill.WithAlpha(l.alpha));
    }
    // Card shapes are only batched until this flush, so it has to come before the text, or the
    // cards would cover their words.
    list_.Flush(renderer_);
    for (const Laid& l : laid) {
        // Tracks the middle of each line, matching the 0.5 vertical anchor passed to Draw.
        float ty = l.rect.y + pad + lineH * 0.5f;
        for (const auto& line : l.lines) {
            text_.Draw(line, {l.rect.x + pad, ty}, px, palette::kInk.WithAlpha(l.alpha), FontWeight::Regular,
                       {0.0f, 0.5f});
            ty += lineH;
        }
    }
}

}  // namespace app
