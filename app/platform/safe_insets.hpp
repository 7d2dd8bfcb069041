// The screen's safe area as insets from its four sides, so that it can follow the screen through a
// resize or a rotation: a safe area kept as a rectangle of the first screen would, once the phone turns,
// cover only a part of the new one. The browser page measures the insets afresh at every size change
// and a few times a second (a phone turned half round keeps its size but moves its cut-out);
// the desktop takes them from the --safe-area rectangle given for the first window.
#pragma once

#include <optional>

#include "engine/rect.hpp"

namespace app {

struct SafeInsets {
    float left = 0, right = 0, bottom = 0, top = 0;

    /// The insets of `safe` (pixels, origin at the lower left) on a `width` x `height` screen; a side
    /// of `safe` beyond the screen gives no inset.
    static SafeInsets Around(const engine::Rect& safe, int width, int height);
    /// The safe area on a `width` x `height` screen: unset when there are no insets (the whole
    /// screen). Insets that leave less than a pixel are shrunk to leave one.
    std::optional<engine::Rect> On(int width, int height) const;

    bool operator==(const SafeInsets&) const = default;
};

/// The insets the page around the browser build measures now, in canvas pixels (`pixelsPerPagePixel`
/// canvas pixels to a page pixel); unset on the desktop.
std::optional<SafeInsets> PageSafeInsets(float pixelsPerPagePixel);

}  // namespace app
