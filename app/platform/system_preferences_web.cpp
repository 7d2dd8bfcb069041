// The page's media queries.
#include <emscripten.h>

#include "app/platform/system_preferences.hpp"

namespace {

// Each call asks matchMedia afresh, so the answer follows a setting changed while the page is
// open; a browser without matchMedia counts as having no preference, as the && then yields 0.
EM_JS(int, catnap_prefers_reduced_motion, (),
      { return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0; });
EM_JS(int, catnap_prefers_more_contrast, (),
      { return window.matchMedia && window.matchMedia("(prefers-contrast: more)").matches ? 1 : 0; });

}  // namespace

namespace app {

bool SystemPrefersReducedMotion() {
    return catnap_prefers_reduced_motion() != 0;
}

bool SystemPrefersMoreContrast() {
    return catnap_prefers_more_contrast() != 0;
}

}  // namespace app
