// The page's safe-area insets, read from the hidden element web/index.html pads with the browser's
// env(safe-area-inset-*) values.
#include <emscripten.h>

#include "app/platform/safe_insets.hpp"

// Inset `side` in page pixels (0 left, 1 right, 2 bottom, 3 top); -1 without the measuring element.
EM_JS(double, catnap_page_safe_inset, (int side), {
    var element = document.getElementById('safe-area');
    if (!element)
        return -1;
    var style = getComputedStyle(element);
    var value = [ style.paddingLeft, style.paddingRight, style.paddingBottom, style.paddingTop ][side];
    return parseFloat(value) || 0;
});

namespace app {

std::optional<SafeInsets> PageSafeInsets(float pixelsPerPagePixel) {
    if (catnap_page_safe_inset(0) < 0)
        return std::nullopt;
    auto side = [&](int i) { return float(catnap_page_safe_inset(i)) * pixelsPerPagePixel; };
    return SafeInsets{side(0), side(1), side(2), side(3)};
}

}  // namespace app
