// Layout and drawing of the debug panel: a card in the middle of the screen, rows of equal height.
#include "app/debug_overlay.hpp"

#include <algorithm>

#include "app/render/draw_list.hpp"
#include "app/render/palette.hpp"
#include "app/render/text_renderer.hpp"
#include "engine/debug_panel.hpp"
#include "engine/runtime.hpp"

namespace app {

namespace {
bool Inside(const SDL_FRect& r, engine::Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

/// The panel's size unit: 1 on the usual 540 x 960 window, larger on larger ones. It does not go below
/// 1, so on a small phone the labels keep a readable size and shrink only where they would not fit.
float Unit(int w, int h) {
    return std::max(1.0f, std::min(w / 540.0f, h / 960.0f));
}

/// `px`, or the size at which `label` just fits `width`.
float FittingSize(TextRenderer& text, const std::string& label, float px, float width) {
    const int drawn = text.Measure(label, px, FontWeight::Bold).x;
    return drawn > width && drawn > 0 ? px * width / float(drawn) : px;
}

std::string LabelOf(const DebugOverlay::Row& r) {
    return r.isSwitch ? r.label + (r.on ? ": on" : ": off") : r.label;
}
}  // namespace

void DebugOverlay::Layout(engine::Runtime& runtime, TextRenderer& text, int w, int h) {
    rows_.clear();
    for (const auto& action : runtime.Service<engine::DebugPanel>().Actions()) {
        const std::string name = action.name;
        rows_.push_back(
            {name, [name](engine::Runtime& rt) { rt.Service<engine::DebugPanel>().Invoke(name); }});
    }
    rows_.push_back({"Navigation grid boxes",
                     [this](engine::Runtime&) { showNavigationBoxes = !showNavigationBoxes; }, true,
                     showNavigationBoxes});
    const float unit = Unit(w, h);
    const float rowH = 64 * unit, pad = 18 * unit, titleH = 70 * unit;
    const float cardW = std::min(float(w) - 2 * pad, 460 * unit);
    const float cardH = titleH + rows_.size() * (rowH + pad * 0.5f) + pad;
    card_ = {(w - cardW) * 0.5f, std::max(pad, (h - cardH) * 0.5f), cardW, cardH};
    float y = card_.y + titleH;
    for (Row& r : rows_) {
        r.rect = {card_.x + pad, y, cardW - 2 * pad, rowH};
        r.textPx = FittingSize(text, LabelOf(r), 24 * unit, r.rect.w - 2 * pad);
        y += rowH + pad * 0.5f;
    }
}

bool DebugOverlay::Click(engine::Runtime& runtime, engine::Vec2 p) {
    if (!open_)
        return false;
    for (Row& r : rows_) {
        if (Inside(r.rect, p)) {
            r.run(runtime);
            if (!r.isSwitch)
                open_ = false;  // an action usually changes the scene; show it
            return true;
        }
    }
    if (!Inside(card_, p))
        open_ = false;
    return true;
}

void DebugOverlay::Draw(engine::Runtime& runtime, SDL_Renderer* renderer, DrawList& list, TextRenderer& text,
                        int w, int h) {
    if (!open_)
        return;
    Layout(runtime, text, w, h);
    const float unit = Unit(w, h);
    list.VerticalGradient({0, 0, float(w), float(h)}, {30, 30, 50, 120}, {30, 30, 50, 160});
    list.RoundedRect({card_.x, card_.y + 6 * unit, card_.w, card_.h}, 24 * unit, {0, 0, 0, 60});
    list.RoundedRect(card_, 24 * unit, palette::kPanel);
    for (const Row& r : rows_) {
        const Rgba fill =
            r.isSwitch ? (r.on ? Rgba{150, 210, 140, 255} : Rgba{225, 220, 210, 255}) : palette::kButton;
        list.RoundedRect({r.rect.x, r.rect.y + 4 * unit, r.rect.w, r.rect.h}, 16 * unit, fill.Shade(0.8f));
        list.RoundedRect(r.rect, 16 * unit, fill);
    }
    list.Flush(renderer);
    const std::string title = "Debug options";
    text.Draw(title, {card_.x + card_.w * 0.5f, card_.y + 38 * unit},
              FittingSize(text, title, 30 * unit, card_.w - 2 * 18 * unit), palette::kInk, FontWeight::Bold);
    for (const Row& r : rows_) {
        text.Draw(LabelOf(r), {r.rect.x + r.rect.w * 0.5f, r.rect.y + r.rect.h * 0.5f}, r.textPx,
                  r.isSwitch ? palette::kInk : Rgba{255, 255, 255, 255}, FontWeight::Bold);
    }
    text.Draw("F1 or Esc closes", {card_.x + card_.w * 0.5f, card_.y + card_.h + 24 * unit}, 18 * unit,
              {255, 255, 255, 230});
}

}  // namespace app
