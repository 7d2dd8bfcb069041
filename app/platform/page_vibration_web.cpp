// navigator.vibrate, asked from the game's thread (the page's only one).
#include <emscripten.h>

#include "app/platform/page_vibration.hpp"

namespace {

// The browser answers false when it refuses (no vibration motor it will drive, no tap on the page yet).
EM_JS(int, catnap_vibrate_page, (unsigned milliseconds),
      { return navigator.vibrate && navigator.vibrate(milliseconds) ? 1 : 0; });

}  // namespace

namespace app {

bool VibratePage(std::uint32_t milliseconds) {
    return catnap_vibrate_page(milliseconds) != 0;
}

}  // namespace app
