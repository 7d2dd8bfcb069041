// Safe-area insets and the rectangle they leave.
#include "app/platform/safe_insets.hpp"

#include <algorithm>

namespace app {

// Around turns a safe rectangle into distances from the four sides of its screen, and On turns
// those distances back into a rectangle on a screen of any size.
SafeInsets SafeInsets::Around(const engine::Rect& safe, int width, int height) {
    SafeInsets in;
    in.left = std::max(0.0f, safe.x);
    in.bottom = std::max(0.0f, safe.y);
    in.right = std::max(0.0f, float(width) - (safe.x + safe.width));
    in.top = std::max(0.0f, float(height) - (safe.y + safe.height));
    return in;
}

std::optional<engine::Rect> SafeInsets::On(int width, int height) const {
    if (*this == SafeInsets{})
        return std::nullopt;
    const float w = float(width), h = float(height);
    // Too wide insets keep their proportion and leave one pixel.
    auto fit = [](float low, float high, float size, float& start, float& length) {
        const float room = size - 1.0f;
        // Insets of 60 and 60 on a size of 101 have a room of 100: the scale of 100/120 makes each
        // 50, and the length comes out as 1.
        if (low + high > room) {
            const float scale = room / (low + high);
            low *= scale;
            high *= scale;
        }
        start = low;
        length = size - low - high;
    };
    engine::Rect r;
    fit(left, right, w, r.x, r.width);
    fit(bottom, top, h, r.y, r.height);
    return r;
}

}  // namespace app
