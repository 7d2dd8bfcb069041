// The phone's own vibration, where the game runs in a page: the browser's navigator.vibrate. Android's
// browsers have it; iOS Safari and the desktop do not, and there it does nothing.
#pragma once

#include <cstdint>

namespace app {

/// Asks the page to vibrate for `milliseconds`; false where nothing can vibrate.
bool VibratePage(std::uint32_t milliseconds);

}  // namespace app
