// The game's own filler for DrawList batches: coloured triangles with a colour per corner, written or
// blended straight into 32-bit pixels on the CPU. It gives the pixels SDL 2's software renderer gives
// for the same batch (corners on whole pixels, samples at pixel centres, the top-left fill rule, colours
// interpolated by whole-number division, and its blend arithmetic), so a piece painted here looks like
// the same shapes drawn through SDL_RenderGeometry. SDL fills each blended triangle through a scratch
// surface of its bounding box and tests every pixel of that box; this fills each row's span of the
// triangle in place, which is most of what the first frame's drawing cost. Used where the painting is on
// the CPU anyway: the sprite cache's pieces. Plain scalar code, for every build the game has; where the
// processor has SSE2, the blended rectangle fill (a dimmer over the whole screen) takes four pixels a round.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/render/draw_list.hpp"

namespace app {

/// 32-bit pixels in SDL's ARGB8888 layout (alpha in the top byte), with the rectangle drawing stays in.
struct PixelCanvas {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
    SDL_Rect clip{0, 0, 0, 0};

    /// The pixels of a locked or never-locked 32-bit surface, clipped by its clip rectangle.
    static PixelCanvas Of(SDL_Surface* surface);
};

class TriangleRasterizer {
public:
    /// Draws the batch as DrawList::Flush draws it on a software renderer whose blend mode is blend:
    /// runs of opaque triangles written, the rest blended.
    static void Draw(const DrawList& list, PixelCanvas& canvas);

    /// One triangle, corners in SDL pixels; `blend` blends it over what is there, else it is written.
    static void FillTriangle(PixelCanvas& canvas, const SDL_Vertex& a, const SDL_Vertex& b,
                             const SDL_Vertex& c, bool blend);

    /// A rectangle of one colour blended over what is there, as the software renderer fills one.
    static void FillRect(PixelCanvas& canvas, SDL_FRect rect, SDL_Color color);

    /// The blend of one pixel over another, SDL's for a blended triangle: each channel weighted by
    /// alpha / 256 and (255 - alpha) / 256, rounded down; an opaque source replaces, a clear one
    /// leaves.
    static std::uint32_t Blend(std::uint32_t src, std::uint32_t dst) {
        const std::uint32_t a = src >> 24;
        if (a == 0)
            return dst;
        if (a == 255)
            return src;
        const std::uint32_t ia = 255 - a;
        const std::uint32_t rb =
            ((((src & 0xFF00FFu) * a) >> 8) & 0xFF00FFu) + ((((dst & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu);
        const std::uint32_t g = ((((src >> 8) & 0xFFu) * a) >> 8) + ((((dst >> 8) & 0xFFu) * ia) >> 8);
        const std::uint32_t al = ((a * 255) >> 8) + (((dst >> 24) * ia) >> 8);
        return al << 24 | rb | g << 8;
    }

private:
    /// The fan of one colour (apex, then the outline's corners in order) as one convex outline; false
    /// when it is not one (after the corners are cut to whole pixels), to be filled triangle by triangle.
    static bool FillFan(PixelCanvas& canvas, const std::vector<SDL_Vertex>& vertices,
                        const std::vector<int>& fan, bool blend);
    /// One call of SDL_RenderGeometry: pairs of triangles that make a rectangle of one colour become
    /// a filled rectangle, the rest are filled one by one.
    static void DrawRun(const DrawList& list, std::size_t first, std::size_t end, bool blend,
                        PixelCanvas& canvas);
};

}  // namespace app
