// The scene's fog as it lies on the screen: one colour and one strength per row of pixels, thicker
// with the distance from the eye to the ground seen there. The game used to blend it over the
// finished frame as one translucent full-screen strip, which SDL's software renderer makes the
// costliest thing of a frame; laying the same fog on each layer as it is drawn (a shape's corners, a
// cached piece's rows, the background's rows) gives the same pixels, since blending fog of strength
// f over `a over b` equals `fog(a) over fog(b)` when both are fogged by the same f.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/render/draw_list.hpp"

namespace engine {
struct RenderSettings;
}

namespace app {

class View;

class FogRows {
public:
    /// No fog.
    FogRows() = default;
    /// The fog of `settings` seen through `view` on a target `h` pixels tall: linear in the distance
    /// to the ground under the middle of the screen, sampled in 24 bands and shaded within each.
    static FogRows Of(const engine::RenderSettings* settings, const View& view, int w, int h);

    bool any() const { return end_ > first_; }
    Rgba color() const { return color_; }
    /// The rows with fog: [first, end).
    int first() const { return first_; }
    int end() const { return end_; }
    /// The strength (0-255) at a height in SDL pixels, between rows as the shading goes.
    Uint8 AlphaAt(float y) const;
    /// The strength on row `row` (its centre); 0 outside the fog.
    Uint8 RowAlpha(int row) const {
        return row >= first_ && row < end_ ? rows_[std::size_t(row - first_)] : Uint8(0);
    }
    /// True when some row of [firstRow, endRow) has fog.
    bool AnyIn(int firstRow, int endRow) const { return firstRow < end_ && endRow > first_; }
    /// The row whose fog a piece anchored on `row` is painted with: rows in steps of a few pixels
    /// (over which the fog changes by about one level of 255), so that pieces a pixel apart share.
    int KeyRow(int row) const;
    /// `c` seen through the fog of strength `alpha`, as a blend of the fog colour over it gives.
    Rgba Over(Rgba c, Uint8 alpha) const;
    /// The fog over a row of ARGB8888 pixels (alpha kept) on screen row `row`.
    void OverRow(Uint32* pixels, int n, int row) const;
    /// Equal for two fogs that lie alike on the screen.
    std::uint64_t fingerprint() const { return fingerprint_; }

private:
    Rgba color_{0, 0, 0, 0};
    float bandHeight_ = 1;
    int rowStep_ = 1;
    std::vector<Uint8> bands_;  // strength at the top of each band, and at the bottom of the last
    int first_ = 0, end_ = 0;
    std::vector<Uint8> rows_;  // strength of each row of [first_, end_)
    std::uint64_t fingerprint_ = 0;
};

}  // namespace app
